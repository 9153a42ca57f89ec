#pragma once
// The functions a report offers to its expressions and script, by category, each with its
// declaration as registered ("function Rounded(nV: Double; nDec: Integer=0; cRnd: Char='1'):
// Double;") and a description for the designer's function list. A function either carries its
// own implementation or is run by the report's user-function handlers (which is how the
// framework adds its "KX" functions).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace kx::report {

using FunctionImpl = std::function<QVariant(const QVariantList& args)>;

struct FunctionParam {
    QString name;
    QString type;
    bool hasDefault = false;
    QVariant defaultValue;
};

struct ScriptFunction {
    QString category;
    QString declaration; // exactly as registered
    QString description;
    QString name; // taken from the declaration
    bool procedure = false;
    std::vector<FunctionParam> params;
    QString resultType; // empty for procedures
    FunctionImpl impl; // empty: the user-function handlers run it
};

// Reads a Pascal declaration; raises ScriptError when it declares no function or procedure.
ScriptFunction ParseDeclaration(const QString& declaration);

class FunctionRegistry {
public:
    // Registering a name again replaces the earlier entry in its place.
    const ScriptFunction& Add(const QString& declaration, const QString& category, const QString& description,
                              FunctionImpl impl = {});
    bool Remove(const QString& name);

    int Count() const { return int(functions_.size()); }
    const ScriptFunction& At(int index) const { return functions_[size_t(index)]; }
    // Case-insensitive, -1 when missing.
    int IndexOf(const QString& name) const;
    const ScriptFunction* Find(const QString& name) const;

    // Categories in the order they were first used, and a category's functions in order.
    QStringList Categories() const;
    std::vector<const ScriptFunction*> InCategory(const QString& category) const;

    // The arguments of a call with omitted trailing parameters taken from their defaults.
    QVariantList CompleteArguments(int index, QVariantList args) const;

private:
    std::vector<ScriptFunction> functions_;
};

} // namespace kx::report
