// The settings file on any text: its sections and values written out and read again are
// the same, and the settings and lists read from it, written and read back, are the same
// again. A value that is not UTF-8 may only be refused with the program's error.
#include "app/settings.h"
#include "fuzz_input.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "support_files/placement_host.h"

using platform::RegistryKey;

namespace {

bool sameLists(const app::ProgramLists& a, const app::ProgramLists& b) {
  return a.ToolTitles == b.ToolTitles && a.ToolPaths == b.ToolPaths && a.HistoryList == b.HistoryList &&
         a.TemplateNames == b.TemplateNames && a.TemplatePaths == b.TemplatePaths &&
         a.PreviewFiles == b.PreviewFiles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string what = qmfuzz::shown(text);
  const std::vector<RegistryKey::Section> sections = RegistryKey::parse(text);
  const std::string written = RegistryKey::format(sections);
  QM_FUZZ_CHECK(RegistryKey::parse(written) == sections, what + "\nwritten " + qmfuzz::shown(written));

  const std::string folder = qmfuzz::scratchFolder();
  const std::string store = folder + "Quillmark.ini";
  qmfuzz::writeFile(store, text);
  app::Settings first;
  app::ProgramLists firstLists;
  qmtest::FakeWindow window;
  try {
    app::SettingsIO(app::SettingsMode::Read, first, firstLists, window, folder, store);
  } catch (const platform::Error&) {
    return 0;
  }
  app::SettingsIO(app::SettingsMode::Write, first, firstLists, window, folder, store);
  app::Settings again;
  app::ProgramLists againLists;
  app::SettingsIO(app::SettingsMode::Read, again, againLists, window, folder, store);
  QM_FUZZ_CHECK(again == first, what);
  QM_FUZZ_CHECK(sameLists(againLists, firstLists), what);
  return 0;
}
