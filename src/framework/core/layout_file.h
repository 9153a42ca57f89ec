#pragma once
// One form's stored layout as values, and the default-layout file in the ini folder that holds
// it as "[INI]" top "[INI]" left "[INI]" height "[INI]" width "[INI]" max "[INI]" grids "[INI]"
// splitters "[INI]" settings.
#include <QString>

namespace kx {

struct FormLayout {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    bool maximized = false;
    QString grids; // GRID_F
    QString splitters; // CONTROL_F
    QString settings; // IMM_F
};

// IniDir + "/" + (PrgId + "." when per program) + form name; empty without IniDir.
QString DefaultLayoutPath(const QString& formName, bool perProgram);

// False when the file could not be written.
bool WriteDefaultLayout(const QString& path, const FormLayout& layout);

// False, with layout untouched, when the file is missing or unreadable: the four numbers must
// be there; the parts after them may be missing.
bool ReadDefaultLayout(const QString& path, FormLayout& layout);

} // namespace kx
