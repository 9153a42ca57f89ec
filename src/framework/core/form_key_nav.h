#pragma once
// Temporary stand-in until the form key handler lands.
#include <QtCore/qnamespace.h>
class QWidget;
namespace kx {
void NextCtl(int key, QWidget& form);
void FormKeyNav(QWidget& form, int& key, Qt::KeyboardModifiers shift);
} // namespace kx
