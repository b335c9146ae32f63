#pragma once
// Showing the current document in one of the two browsers and starting them: the
// browsers' constants, the names of the temporary copies, and the two commands, which
// reach the documents and the user through interfaces and the browser through a
// platform::DdeClient.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/dde_client.h"

namespace preview {

enum class Browser { Netscape, IExplore };

inline constexpr const char* kDdeTopic = "WWW_OpenURL";

// "Netscape" or "IExplore".
const char* ddeService(Browser browser);
// The path between double quotes, a blank, and "-h" (Netscape) or "-nohome".
std::string StartCommand(Browser browser, const std::string& path);
// What the browser is sent: the path as it is (Netscape), or a double quote, "file:",
// the path and a double quote.
std::string dataFor(Browser browser, const std::string& PreviewPath);

// The temporary copy of the document `fileName`: "tmp_" and its file name part, in its
// own folder (TempSetIdx 0, and any value but 1) or in the program folder's "Temp".
std::string copyName(const std::string& fileName, int TempSetIdx, const std::string& programFolder);

// The full path (Shift_JIS) of the first browser of the family found along PATH:
// firefox or firefox-esr for Netscape, chromium, chromium-browser or google-chrome for
// Internet Explorer. Empty when there is none.
std::string defaultBrowserPath(Browser browser);

// The temporary copies this program has written, each as the file was just after the
// writing. A file that has changed since, or that we never wrote, is someone else's: a
// copy must not replace it, and it is not deleted as a copy.
class PreviewCopies {
 public:
  // Notes the file now at `path` as our copy.
  void written(const std::string& path);
  // A file is there that we did not write, or that changed since we did.
  bool someoneElses(const std::string& path) const;
  // Deletes a listed copy unless it has changed since we wrote it; a failure is passed
  // over.
  void remove(const std::string& path);

 private:
  // Device, inode, size and modification time: what tells one file from another.
  using Identity =
      std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::int64_t, std::int64_t>;
  static bool identityOf(const std::string& path, Identity& identity);
  std::map<std::string, Identity> copies_;
};

// The settings the commands read.
struct PreviewSettings {
  std::string NNPath, IEPath;
  bool TempReLoad = true;
  int TempSetIdx = 0;
  int DocSetIdx = 0;
};

// What the commands need of the documents.
class PreviewDocuments {
 public:
  virtual ~PreviewDocuments() = default;
  virtual bool hasDocument() const = 0;
  // The current document's FileName and modified flag.
  virtual std::string currentFileName() const = 0;
  virtual bool currentModified() const = 0;
  // SaveDocument of the current document in the writing encoding: a copy under `name`
  // ("WriteOnly"), or the document itself ("Save", which may ask for a name). Errors
  // are raised.
  virtual void saveCurrentCopy(const std::string& name) = 0;
  virtual void saveCurrent() = 0;
  virtual void addPreviewFile(const std::string& path) = 0;
};

// What they need of the user interface: messages over the main window (an error with
// OK; a confirmation, true for Yes), and the running of pending events.
class PreviewUi {
 public:
  virtual ~PreviewUi() = default;
  virtual void showError(const std::string& text) = 0;
  virtual bool confirm(const std::string& text) = 0;
  virtual void processPendingMessages() = 0;
};

// The reload: the copy written or the document saved as the settings say, then the
// browser, started first when it does not answer, asked to show the file.
void reload(Browser browser, const PreviewSettings& settings, const std::string& programFolder,
            PreviewDocuments& documents, PreviewUi& ui, PreviewCopies& copies,
            platform::DdeClient& DdeClientConv1);

// Starts the browser from its path setting as it is, unquoted and without switches.
void startBrowser(Browser browser, const PreviewSettings& settings, PreviewUi& ui);

}  // namespace preview
