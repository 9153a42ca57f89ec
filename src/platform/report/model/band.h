#pragma once
// A band: a strip of a report page that the engine prints once, per record, per group or per
// page, depending on its type. Geometry in millimetres: top is its place in the layout (the
// order bands of one type are printed in), height its height before stretching.
#include "platform/report/model/report_object.h"
#include "platform/report/report_types.h"

#include <vector>

namespace kx::report {

class View;

class Band : public ReportObject {
public:
    explicit Band(BandType type) : type_(type) { }

    QString TypeName() const override;
    ObjectKind Kind() const override { return ObjectKind::Band; }
    BandType Type() const { return type_; }
    // Bands that run over records: master and detail data.
    bool IsDataBand() const { return type_ == BandType::MasterData || type_ == BandType::DetailData; }

    // Stored.
    double top = 0; // mm
    double height = 0; // mm
    bool stretch = false; // grows with its stretching memos
    bool visible = true;
    bool startNewPage = false;
    QString description; // shown as the band's caption in the designer
    TKXExportClass KXExportClass = TKXExportClass::ebcNone;
    QString dataset; // data bands: the dataset's name in the report
    QString condition; // group headers: expression whose change starts a group
    QString child; // name of the child band printed after this one

    // The child band named by `child`, when the report has one.
    Band* ChildBand() const;
    std::vector<View*> Views() const;

    void Exchange(PropertyExchange& x) override;

private:
    BandType type_;
};

} // namespace kx::report
