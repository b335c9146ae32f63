#include "custom/setting.h"

#include "platform/paths.h"
#include "platform/sjis_codec.h"

namespace custom {
namespace {

struct UpDownRange {
  int min, max, increment;
};

UpDownRange rangeOf(UpDown which) {
  switch (which) {
    case UpDown::HistCou: return {0, 20, 1};
    case UpDown::HintPause: return {0, 10000, 100};
    case UpDown::HintHide: return {0, 10000, 500};
    case UpDown::UBufSize: return {4, 1024, 8};
  }
  return {0, 0, 0};
}

// n / 2 rounded to the nearest integer, a half to the even neighbour.
int halfRoundedToEven(int n) {
  int low = n >= 0 ? n / 2 : -((-n + 1) / 2);
  return (n % 2 != 0 && low % 2 != 0) ? low + 1 : low;
}

}  // namespace

GeneralSettings::GeneralSettings() : BackPath(platform::programFolder() + "Temp") {}

int upDownStep(UpDown which, int n) {
  if (which == UpDown::UBufSize) return n >= 128 ? 64 : 8;
  return rangeOf(which).increment;
}

int upDownPressed(UpDown which, int n, int y, int height) {
  const int middle = halfRoundedToEven(height) - 1;
  if (y == middle) return n;
  // Computed wide: a stored number near the limits of int must not wrap round.
  const long long next = static_cast<long long>(n) + (y < middle ? 1 : -1) * upDownStep(which, n);
  const UpDownRange range = rangeOf(which);
  return next >= range.min && next <= range.max ? static_cast<int>(next) : n;
}

bool hasForbiddenNameCharacter(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); i += platform::sjisCharLength(s, i)) {
    if (platform::sjisCharLength(s, i) != 1) continue;
    switch (s[i]) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return true;
      default: break;
    }
  }
  return false;
}

std::string withoutFinalSeparator(std::string_view path) {
  // A byte below 0x40 is never the second byte of a double-byte character, so a final
  // separator byte is always the whole last character.
  static_assert(static_cast<unsigned char>(platform::kPathSeparator) < 0x40);
  if (path.size() <= 1 || path.back() != platform::kPathSeparator) return std::string(path);
  return std::string(path.substr(0, path.size() - 1));
}

std::optional<OkRefusal> firstRefusal(const OkFields& f) {
  if (!f.NNPath.empty() && !platform::fileExists(f.NNPath))
    return OkRefusal{"指定したパスにNetscapeが存在しません", SettingPage::Browser,
                     CheckedField::NNPathEdit};
  if (!f.IEPath.empty() && !platform::fileExists(f.IEPath))
    return OkRefusal{"指定したパスにIExploreが存在しません", SettingPage::Browser,
                     CheckedField::INPathEdit};
  if (!f.BackupChk) return std::nullopt;
  if (hasForbiddenNameCharacter(f.BackKaku))
    return OkRefusal{"ファイル名に\\/:*?\"<>|は使えません", SettingPage::File,
                     CheckedField::BackKakuEdit};
  // Checked whichever backup place is chosen.
  if (!platform::folderExists(f.BackPath))
    return OkRefusal{"指定したフォルダが存在しません", SettingPage::File, CheckedField::BackPathEdit};
  return std::nullopt;
}

}  // namespace custom
