#pragma once
// The program speaks Japanese whatever the desktop's language: Qt's own texts (the file
// dialogs, their questions, the standard context menus) are loaded in Japanese too.
namespace platform {

// Installs Qt's Japanese translation on the application; false when it is not installed.
bool installJapaneseQtTranslation();

}  // namespace platform
