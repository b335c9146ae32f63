#pragma once
// Qt's own entry for a key press that may be a shortcut (what a key from the window
// system goes through first).
#include <QObject>
#include <QString>

Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);
