/*
 * Shows the current document in a browser by settling which file to show and then handing its path
 * to a DdeClient. The file is either a temporary copy or the document itself, saved or not as the
 * settings say. PreviewCopies remembers how each copy looked on disk just after it was written,
 * and reload asks it before writing over a file of that name. An error message ends the reload
 * before the browser is contacted.
 */
#include "preview/browser.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "support/start_program.h"

namespace preview {
namespace {

using platform::sj;

std::string withLineBreak(const std::string& text) { return "\r\n" + text; }

// The messages, each shown after a line break.
constexpr const char* kCannotStart =
    "ブラウザが起動できません。ブラウザへのパスが正しいか確認してください";
constexpr const char* kSaveFirst =
    "文書を保存しますか？（いいえを選択すると変更前の文書がリロードされます）";
constexpr const char* kNoFile = "ファイルが存在しないためにリロードできません";
// A file of the copy's name that we did not write, or that changed since, is the user's.
constexpr const char* kNotOurCopy =
    "は、このプログラムが書いた一時ファイルではないため、上書きしません。"
    "名前を変えるか移動してから、もう一度リロードしてください。";

const std::string& pathSetting(Browser browser, const PreviewSettings& settings) {
  return browser == Browser::Netscape ? settings.NNPath : settings.IEPath;
}

}  // namespace

const char* ddeService(Browser browser) {
  return browser == Browser::Netscape ? "Netscape" : "IExplore";
}

std::string StartCommand(Browser browser, const std::string& path) {
  return "\"" + path + "\" " + (browser == Browser::Netscape ? "-h" : "-nohome");
}

// For IExplore, /home/u/a.html becomes "file:/home/u/a.html" with the double quotes included;
// urlOfData takes both wrappers off again.
std::string dataFor(Browser browser, const std::string& PreviewPath) {
  if (browser == Browser::Netscape) return PreviewPath;
  return "\"file:" + PreviewPath + "\"";
}

// "Temp" is joined straight onto programFolder, which must therefore end with a separator. With
// TempSetIdx 1, documents of the same name from different folders share one copy name.
std::string copyName(const std::string& fileName, int TempSetIdx,
                     const std::string& programFolder) {
  std::string folder = TempSetIdx == 1 ? programFolder + "Temp" + platform::kPathSeparator
                                       : platform::folderPart(fileName);
  return folder + "tmp_" + platform::fileNamePart(fileName);
}

std::string defaultBrowserPath(Browser browser) {
  static const char* const kFirefoxes[] = {"firefox", "firefox-esr"};
  static const char* const kChromiums[] = {"chromium", "chromium-browser", "google-chrome"};
  // The order of the names decides, not the order of the folders in PATH. A path that cannot be
  // turned into Shift_JIS is passed over and the next name is tried.
  auto look = [](const auto& names) -> std::string {
    for (const char* name : names) {
      auto found = support::resolveExecutable(name);
      std::string sjis;
      // A folder of PATH given relative to the working folder names no fixed file.
      if (found && found->front() == '/' && platform::fromOsPath(*found, sjis)) return sjis;
    }
    return {};
  };
  return browser == Browser::Netscape ? look(kFirefoxes) : look(kChromiums);
}

// ---- Our copies -------------------------------------------------------------------------

bool PreviewCopies::identityOf(const std::string& path, Identity& identity) {
  struct stat st;
  if (::stat(platform::toOsPath(path).c_str(), &st) != 0) return false;
  // The nanoseconds tell apart two writes of equal size within one second; the inode shows a file
  // that was replaced by another under the same name.
  identity = {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return true;
}

// Call this right after the write: a change made in between would be noted as ours. If the file
// cannot be looked up, an earlier note stays as it was.
void PreviewCopies::written(const std::string& path) {
  Identity now;
  if (identityOf(path, now)) copies_[path] = now;
}

// Where no file is found the answer is false, so a first copy can be written. A file with no note,
// or one whose size or time differs from the note, gives true.
bool PreviewCopies::someoneElses(const std::string& path) const {
  Identity now;
  if (!identityOf(path, now)) return false;
  auto it = copies_.find(path);
  return it == copies_.end() || it->second != now;
}

void PreviewCopies::remove(const std::string& path) {
  auto it = copies_.find(path);
  Identity now;
  // A changed copy keeps its file and its note, so someoneElses goes on answering true for it.
  if (it != copies_.end() && identityOf(path, now) && it->second != now) return;
  ::unlink(platform::toOsPath(path).c_str());
  if (it != copies_.end()) copies_.erase(it);
}

// ---- The commands -----------------------------------------------------------------------

void reload(Browser browser, const PreviewSettings& settings, const std::string& programFolder,
            PreviewDocuments& documents, PreviewUi& ui, PreviewCopies& copies,
            platform::DdeClient& DdeClientConv1) {
  if (!documents.hasDocument()) return;
  const std::string& path = pathSetting(browser, settings);
  if (!platform::fileExists(path)) {
    ui.showError(withLineBreak(sj(kCannotStart)));
    return;
  }
  const std::string command = StartCommand(browser, path);

  std::string PreviewPath;
  if (settings.TempReLoad) {
    std::string copy = copyName(documents.currentFileName(), settings.TempSetIdx, programFolder);
    // Must come before saveCurrentCopy, which would otherwise replace the user's file before the
    // question is asked.
    if (copies.someoneElses(copy)) {
      ui.showError(withLineBreak(copy) + withLineBreak(sj(kNotOurCopy)));
      return;
    }
    documents.saveCurrentCopy(copy);
    // Renews the note after each write; without it the next reload would take our own new copy for
    // someone else's.
    copies.written(copy);
    documents.addPreviewFile(copy);
    PreviewPath = copy;
  } else {
    switch (settings.DocSetIdx) {
      case 0:
        // An unmodified document is not asked about. After a No the reload goes on and shows the
        // file as last saved.
        if (documents.currentModified() && ui.confirm(withLineBreak(sj(kSaveFirst))))
          documents.saveCurrent();
        break;
      case 1:
        documents.saveCurrent();
        break;
      default:  // 2, and any other value: the file as it is on disk
        if (!platform::fileExists(documents.currentFileName())) {
          ui.showError(withLineBreak(sj(kNoFile)));
          return;
        }
        break;
    }
    // A save may have named an untitled document; a cancelled one leaves its name.
    PreviewPath = documents.currentFileName();
  }
  const std::string data = dataFor(browser, PreviewPath);

  // Set before openLink, which starts this command when the browser is not running.
  DdeClientConv1.setServiceApplication(command);
  DdeClientConv1.setLink(ddeService(browser), kDdeTopic);
  ui.processPendingMessages();
  // A second try covers a browser that came up too late for the first. If it fails too,
  // BrowserConversation's executeMacro does nothing, as no program is open.
  if (!DdeClientConv1.openLink()) DdeClientConv1.openLink();
  DdeClientConv1.executeMacro(data);
  DdeClientConv1.closeLink();
}

void startBrowser(Browser browser, const PreviewSettings& settings, PreviewUi& ui) {
  if (support::StartProgram(pathSetting(browser, settings), 1) == 0)
    ui.showError(withLineBreak(sj(kCannotStart)));
}

}  // namespace preview
