// The peer of the start-up benchmark: a Qt Widgets program that shows an empty window
// of the main window's design size, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(710, 556);
  window.show();
  return application.exec();
}
