/*
 * Generates order rows and loads them into two in-memory datasets, and sets up bands and memos in
 * one call each. MakeOrders first collects the rows of both sets, then hands them over through
 * callbacks; the order number in NO_DH and NO_D ties the lines to their order. The same arguments
 * give the same rows, so a test can work out its expected totals or take them from orderTotals.
 */
#pragma once
// Sales orders in memory for the engine tests: HVED (orders) and VED (order lines) as the demo
// database has them, with as many rows as a test asks for.
#include "platform/data/dataset.h"
#include "platform/report/model/report_model.h"

#include <QDate>
#include <QDateTime>
#include <memory>
#include <vector>

namespace kx::report::test {

// Can be moved but not copied, since it owns both datasets.
struct OrderData {
    std::unique_ptr<Dataset> orders = std::make_unique<Dataset>();
    std::unique_ptr<Dataset> lines = std::make_unique<Dataset>();
    // Same index as the rows of orders: entry 0 belongs to O0001.
    std::vector<double> orderTotals; // sum of the lines of each order
};

// Order i (0-based) is "O" + 4 digits, customer C00(i % customers + 1), dated 2024-03-(i % 28 + 1),
// with linesPerOrder lines whose amount is (i + 1) * 100 + line number.
inline OrderData MakeOrders(int count, int linesPerOrder, int customers = 3)
{
    // customers is a divisor below and must be at least 1.
    OrderData data;
    std::vector<QVariantList> orderRows, lineRows;
    for (int i = 0; i < count; ++i) {
        const QString no = QStringLiteral("O%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        double total = 0;
        for (int n = 1; n <= linesPerOrder; ++n) {
            const double amount = (i + 1) * 100 + n;
            total += amount;
            lineRows.push_back(
                {no, n, QStringLiteral(u"品項%1-%2").arg(i + 1).arg(n), 2.0, amount / 2, amount});
        }
        data.orderTotals.push_back(total);
        // The values must stand in the order of the field list below. i % 28 keeps the day within
        // 1 to 28, and odd i get an invalid variant, so every second order has no remark.
        orderRows.push_back({no, QDateTime(QDate(2024, 3, i % 28 + 1), QTime(0, 0)),
                             QStringLiteral("C%1").arg(i % customers + 1, 3, 10, QLatin1Char('0')), total,
                             i % 2 == 0 ? QVariant(QStringLiteral(u"備註%1").arg(i + 1)) : QVariant()});
    }
    // Read positions of the two callbacks. These capture locals by reference and so may only be
    // called while this function runs.
    size_t o = 0, l = 0;
    data.orders->Load(std::vector<FieldDef>{{QStringLiteral("NO_DH"), FieldType::WideString, 20},
                                            {QStringLiteral("DAT_DH"), FieldType::DateTime},
                                            {QStringLiteral("NUM_DH"), FieldType::WideString, 20},
                                            {QStringLiteral("AMO_DH"), FieldType::Float},
                                            {QStringLiteral("REM_DH"), FieldType::WideString, 200}},
                      [&](QVariantList& row) {
                          // Returning false ends the load; with a count of 0 that happens on the
                          // first call.
                          if (o >= orderRows.size())
                              return false;
                          row = orderRows[o++];
                          return true;
                      });
    // Six fields, matching the six values pushed for each line above.
    data.lines->Load(std::vector<FieldDef>{{QStringLiteral("NO_D"), FieldType::WideString, 20},
                                           {QStringLiteral("NN_D"), FieldType::Integer},
                                           {QStringLiteral("PRO_D"), FieldType::WideString, 80},
                                           {QStringLiteral("QUAN_D"), FieldType::Float},
                                           {QStringLiteral("UNA_D"), FieldType::Float},
                                           {QStringLiteral("AM_D"), FieldType::Float}},
                     [&](QVariantList& row) {
                         if (l >= lineRows.size())
                             return false;
                         row = lineRows[l++];
                         return true;
                     });
    return data;
}

// Returns the memo so that a test can go on to set further properties.
inline MemoView* AddMemo(Band* band, const QString& name, const QString& text, QRectF rect)
{
    auto* memo = band->Add<MemoView>(name);
    memo->text = text;
    memo->SetRect(rect);
    return memo;
}

// Without a dataset name the band is left with an empty one.
inline Band* AddBand(ReportPage* page, BandType type, const QString& name, double top, double height,
                     const QString& dataset = {})
{
    Band* band = page->AddBand(type, name);
    band->top = top;
    band->height = height;
    band->dataset = dataset;
    return band;
}

} // namespace kx::report::test
