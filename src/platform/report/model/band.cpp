/*
 * Maps a band's type to its text, resolves the child band it names, collects its views, and passes
 * its stored properties with their defaults to a PropertyExchange.
 */
#include "platform/report/model/band.h"

#include "platform/report/model/enum_names.h"
#include "platform/report/model/report.h"
#include "platform/report/model/view.h"

namespace kx::report {

QString Band::TypeName() const { return EnumToText(type_); }

Band* Band::ChildBand() const
{
    if (child.isEmpty())
        return nullptr;
    // Without an owning report the search starts at the parent; with neither, the result is null.
    const ReportObject* root = OwnerReport();
    if (!root)
        root = Parent();
    auto* band = root ? root->Find<Band>(child) : nullptr;
    // A name that leads to another type of band, or to this band itself, counts as no child.
    return band && band->Type() == BandType::Child && band != this ? band : nullptr;
}

std::vector<View*> Band::Views() const
{
    std::vector<View*> views;
    for (const auto& object : Children())
        if (auto* view = dynamic_cast<View*>(object.get()))
            views.push_back(view);
    return views;
}

void Band::Exchange(PropertyExchange& x)
{
    ReportObject::Exchange(x);
    x.Prop(u"top", top, 0.0);
    x.Prop(u"height", height, 0.0);
    x.Prop(u"stretch", stretch, false);
    x.Prop(u"visible", visible, true);
    x.Prop(u"startNewPage", startNewPage, false);
    x.Prop(u"description", description);
    x.Prop(u"KXExportClass", KXExportClass, TKXExportClass::ebcNone);
    // The type is fixed at construction, so it can decide here which properties take part.
    if (IsDataBand())
        x.Prop(u"dataset", dataset);
    if (type_ == BandType::GroupHeader)
        x.Prop(u"condition", condition);
    x.Prop(u"child", child);
}

} // namespace kx::report
