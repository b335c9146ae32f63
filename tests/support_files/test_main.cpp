// Every test runs with a fresh, empty program folder (QUILLMARK_HOME) and configuration
// folder (XDG_CONFIG_HOME), removed when it ends, so that no test sees another's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#ifdef QM_QT_TEST
#include <QApplication>
#endif

namespace {
class FreshFolders : public ::testing::EmptyTestEventListener {
  std::filesystem::path root_;

  void OnTestStart(const ::testing::TestInfo&) override {
    std::string templ = (std::filesystem::temp_directory_path() / "qmtest.XXXXXX").string();
    root_ = ::mkdtemp(templ.data());
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "config");
    ::setenv("QUILLMARK_HOME", ((root_ / "home").string() + "/").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").string().c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::permissions(root_ / "home", std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders);
#ifdef QM_QT_TEST
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
#endif
  return RUN_ALL_TESTS();
}
