/*
 * Gives each grid option its own bit, so that a set of them combines with | and is tested one by
 * one; the default set leaves out dgRowSelect, dgAlwaysShowSelection, dgEnterToTab and
 * dgFixedResizable.
 */
#pragma once
// Options of the data grid, by the names stored layouts and forms use.
#include <QFlags>

namespace kx {

enum GridOption : unsigned {
    dgEditing = 1u << 0,
    dgTitles = 1u << 1,
    dgIndicator = 1u << 2,
    dgColumnResize = 1u << 3,
    dgColLines = 1u << 4,
    dgRowLines = 1u << 5,
    dgTabs = 1u << 6,
    dgRowSelect = 1u << 7,
    dgAlwaysShowSelection = 1u << 8,
    dgConfirmDelete = 1u << 9,
    dgCancelOnExit = 1u << 10,
    // Without it, Enter opens the current cell's editor instead of moving on.
    dgEnterToTab = 1u << 11,
    dgFixedResizable = 1u << 12,
};
Q_DECLARE_FLAGS(GridOptions, GridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridOptions)

inline constexpr GridOptions DefaultGridOptions = GridOptions(dgEditing | dgTitles | dgIndicator
                                                              | dgColumnResize | dgColLines | dgRowLines
                                                              | dgTabs | dgConfirmDelete | dgCancelOnExit);

} // namespace kx
