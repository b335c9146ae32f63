// Writes the program's icon scaled to one size of the icon theme, for the installation.
//   qm_scale_icon FROM.png SIZE TO.png
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: qm_scale_icon FROM.png SIZE TO.png\n");
    return 2;
  }
  QImage from(QString::fromLocal8Bit(argv[1]));
  const int size = QByteArray(argv[2]).toInt();
  const QString to = QString::fromLocal8Bit(argv[3]);
  if (from.isNull() || size <= 0) {
    std::fprintf(stderr, "qm_scale_icon: cannot read %s or bad size %s\n", argv[1], argv[2]);
    return 1;
  }
  QImage scaled = from.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (!QDir().mkpath(QFileInfo(to).path()) || !scaled.save(to, "PNG")) {
    std::fprintf(stderr, "qm_scale_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
