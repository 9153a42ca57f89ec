#pragma once
// The report's variables: an ordered list of expression texts, grouped under category entries.
// Scripts and the framework address a category by its name with a leading blank (" KX"), the
// way report variable lists have always been kept; a variable belongs to the category entry
// above it. Names compare without regard to case.
#include <QString>
#include <QStringList>
#include <vector>

namespace kx::report {

class ReportVariables {
public:
    struct Entry {
        QString name; // category entries: without the leading blank
        QString value; // expression text; string values are quoted literals
        bool category = false;
    };

    // Sets a variable's expression; a new one goes to the end of the list (into the last
    // category). A name with a leading blank makes sure that category exists instead.
    void Set(const QString& name, const QString& value);
    // Sets a variable inside a category (created at the end when missing); a new variable is
    // placed last in its category. An empty category means the entries before any category.
    void Set(const QString& category, const QString& name, const QString& value);
    void AddCategory(const QString& category);

    bool Contains(const QString& name) const;
    QString Value(const QString& name) const; // empty when missing
    // The category a variable belongs to ("" before any category entry).
    QString CategoryOf(const QString& name) const;
    QStringList Categories() const;
    QStringList Names(const QString& category) const;
    // All variable names, in list order.
    QStringList Names() const;

    bool Remove(const QString& name);
    bool RemoveCategory(const QString& category); // with its variables
    void Clear() { entries_.clear(); }
    bool IsEmpty() const { return entries_.empty(); }

    const std::vector<Entry>& Entries() const { return entries_; }
    void Append(const Entry& entry) { entries_.push_back(entry); }

private:
    int IndexOf(const QString& name, bool category) const;
    int CategoryEnd(int categoryIndex) const; // index after the category's last variable

    std::vector<Entry> entries_;
};

} // namespace kx::report
