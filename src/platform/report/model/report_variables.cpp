/*
 * Keeps variables and categories in one flat list, where a category entry owns the variables after
 * it up to the next category. Variables before the first category have none, so position alone
 * decides membership. Names ignore case, and a variable and a category may share one.
 */
#include "platform/report/model/report_variables.h"

namespace kx::report {

int ReportVariables::IndexOf(const QString& name, bool category) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].category == category && entries_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Returns the index just past the group. For x, category A, y, z, category B, index 1 gives 4, and
// -1 gives 1, the end of the uncategorised variables.
int ReportVariables::CategoryEnd(int categoryIndex) const
{
    int end = categoryIndex + 1;
    while (end < int(entries_.size()) && !entries_[size_t(end)].category)
        ++end;
    return end;
}

void ReportVariables::Set(const QString& name, const QString& value)
{
    // A leading space marks a category: " Totals" adds "Totals" and the value is ignored.
    if (name.startsWith(u' ')) {
        AddCategory(name.trimmed());
        return;
    }
    // A new variable goes to the end of the list and so joins the last category, if there is one.
    const int index = IndexOf(name, false);
    if (index >= 0)
        entries_[size_t(index)].value = value;
    else
        entries_.push_back({name, value, false});
}

void ReportVariables::Set(const QString& category, const QString& name, const QString& value)
{
    // An existing variable keeps its place, whatever category is passed.
    const int index = IndexOf(name, false);
    if (index >= 0) {
        entries_[size_t(index)].value = value;
        return;
    }
    int position = 0;
    if (category.isEmpty()) {
        position = CategoryEnd(-1);
    } else {
        // Must come first, so that the lookup on the next line finds the category.
        AddCategory(category);
        position = CategoryEnd(IndexOf(category, true));
    }
    entries_.insert(entries_.begin() + position, Entry{name, value, false});
}

void ReportVariables::AddCategory(const QString& category)
{
    if (!category.isEmpty() && IndexOf(category, true) < 0)
        entries_.push_back({category, QString(), true});
}

bool ReportVariables::Contains(const QString& name) const { return IndexOf(name, false) >= 0; }

QString ReportVariables::Value(const QString& name) const
{
    const int index = IndexOf(name, false);
    return index >= 0 ? entries_[size_t(index)].value : QString();
}

QString ReportVariables::CategoryOf(const QString& name) const
{
    // Walks back to the nearest category entry. Unknown and uncategorised variables both give an
    // empty string.
    for (int i = IndexOf(name, false); i >= 0; --i)
        if (entries_[size_t(i)].category)
            return entries_[size_t(i)].name;
    return {};
}

QStringList ReportVariables::Categories() const
{
    QStringList names;
    for (const Entry& entry : entries_)
        if (entry.category)
            names << entry.name;
    return names;
}

QStringList ReportVariables::Names(const QString& category) const
{
    int begin = 0;
    if (!category.isEmpty()) {
        const int index = IndexOf(category, true);
        if (index < 0)
            return {};
        begin = index + 1;
    }
    QStringList names;
    // begin - 1 is the category's own entry, or -1 for the uncategorised group.
    for (int i = begin; i < CategoryEnd(begin - 1); ++i)
        names << entries_[size_t(i)].name;
    return names;
}

QStringList ReportVariables::Names() const
{
    QStringList names;
    for (const Entry& entry : entries_)
        if (!entry.category)
            names << entry.name;
    return names;
}

bool ReportVariables::Remove(const QString& name)
{
    const int index = IndexOf(name, false);
    if (index < 0)
        return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

bool ReportVariables::RemoveCategory(const QString& category)
{
    const int index = IndexOf(category, true);
    if (index < 0)
        return false;
    // Removes the variables too; left behind, they would fall into the preceding category.
    entries_.erase(entries_.begin() + index, entries_.begin() + CategoryEnd(index));
    return true;
}

} // namespace kx::report
