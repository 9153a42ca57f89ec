/*
 * Holds three Query objects for the life of the process and publishes them as raw pointers that
 * own nothing.
 */
#include "framework/core/shared_queries.h"

#include <array>
#include <memory>
#include <stdexcept>

namespace kx {

Query* qyPub1 = nullptr;
Query* qyPub2 = nullptr;
Query* qyPub3 = nullptr;

namespace {

std::array<std::unique_ptr<Query>, 3>& Owned()
{
    static std::array<std::unique_ptr<Query>, 3> queries;
    return queries;
}

} // namespace

void CreateSharedQueries()
{
    auto& owned = Owned();
    Query** names[] = {&qyPub1, &qyPub2, &qyPub3};
    for (int i = 0; i < 3; ++i) {
        // An existing query is kept, so repeated calls leave earlier pointers and references
        // valid.
        if (!owned[i])
            owned[i] = std::make_unique<Query>();
        *names[i] = owned[i].get();
    }
}

Query& SharedQuery(int number)
{
    // Checked first because number - 1 indexes the array.
    if (number < 1 || number > 3)
        throw std::out_of_range("There are three shared queries, numbered 1 to 3");
    CreateSharedQueries();
    return *Owned()[number - 1];
}

} // namespace kx
