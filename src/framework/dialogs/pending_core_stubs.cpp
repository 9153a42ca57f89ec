// Temporary stand-ins until the core helpers land; removed when they do.
#include "framework/core/form_key_nav.h"
#include "framework/core/form_place.h"
#include "framework/core/help_doc.h"
#include "framework/core/layout_store.h"

#include <QWidget>

namespace kx {
void PlaceForm(QWidget&, QWidget*, int) { }
void FitToWorkArea(QWidget&) { }
void NextCtl(int, QWidget&) { }
void FormKeyNav(QWidget&, int&, Qt::KeyboardModifiers) { }
void ShowHelpDoc(const QString&) { }
void LoadFormSet(Form&, bool) { }
void SaveFormSet(Form&, bool) { }
} // namespace kx
