#pragma once
// Which pages a print takes and in which order the sheets leave the printer: the page range,
// odd or even pages, reverse order, copies with or without collating, and the blank backs that
// keep every collated copy of a two-sided print starting on a sheet of its own.
#include "platform/report/model/print_options.h"

#include <QString>
#include <optional>
#include <vector>

namespace kx::report {

// 0-based page indexes for one copy: the range of `options.pageNumbers` (empty = every page),
// then only odd or even page numbers, then reversed when asked. Nothing, with `error` saying
// why, when the range is malformed or nothing is left to print.
std::optional<std::vector<int>> SelectPages(int pageCount, const PrintOptions& options,
                                            QString* error = nullptr);

inline constexpr int kBlankSheet = -1;

// The order of `sheetCount` sheets over every copy: collated 1 2 3 1 2 3, otherwise 1 1 2 2 3 3.
// Two-sided collated copies of an odd sheet count get a kBlankSheet between them.
std::vector<int> ArrangeCopies(int sheetCount, int copies, bool collate, bool twoSided);

// Whether the duplex choice prints on both sides of the paper.
bool IsTwoSided(DuplexMode duplex);

} // namespace kx::report
