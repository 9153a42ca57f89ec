#pragma once
// The pages of a prepared report within a memory budget: pages up to the budget stay in memory,
// later ones go in compact form to a private cache file and are read back on demand through a
// small cache of decoded pages. Every reader takes pages one at a time through operator[] (or
// iterates); the returned PageRef keeps its page alive while it is held.
#include "platform/base/error.h"
#include "platform/report/page_cache_settings.h"
#include "platform/report/prepared_page.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace kx::report {

// The cache file could not be made, written or read (a full disk, a missing folder).
class PageCacheError : public Error {
public:
    using Error::Error;
};

class PageRef {
public:
    PageRef() = default;
    explicit PageRef(std::shared_ptr<const PreparedPage> page) : page_(std::move(page)) { }
    const PreparedPage& operator*() const { return *page_; }
    const PreparedPage* operator->() const { return page_.get(); }
    // For short reads in one expression; hold the PageRef itself to keep a page.
    operator const PreparedPage&() const { return *page_; }
    explicit operator bool() const { return bool(page_); }

private:
    std::shared_ptr<const PreparedPage> page_;
};

class PageStore {
public:
    PageStore(); // with CurrentPageCacheSettings()
    explicit PageStore(const PageCacheSettings& settings);
    ~PageStore();
    PageStore(const PageStore& other);
    PageStore& operator=(const PageStore& other);
    PageStore(PageStore&& other) noexcept;
    PageStore& operator=(PageStore&& other) noexcept;
    PageStore& operator=(std::vector<PreparedPage> pages);

    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Raises PageCacheError when the page has to go to the cache file and cannot.
    void push_back(PreparedPage page);
    // Shrinks, or grows with blank pages.
    void resize(std::size_t count);
    void clear();

    PageRef operator[](std::size_t index) const;
    PageRef at(std::size_t index) const; // raises std::out_of_range
    PageRef front() const { return (*this)[0]; }
    PageRef back() const { return (*this)[size() - 1]; }

    // The page's paper, orientation and margins without reading the page back (its bands may be
    // empty): for layouts over every page.
    const PreparedPage& Paper(std::size_t index) const;

    // A page to change in place; a cached page is brought back into memory for good.
    PreparedPage& Edit(std::size_t index);

    // Keeps only the count: for a pass that needs nothing but the number of pages.
    void SetCountOnly(bool countOnly);

    int CachedPages() const; // pages held in the cache file
    QString CacheFileName() const; // empty until a page went there

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = PreparedPage;
        using difference_type = std::ptrdiff_t;
        using pointer = const PreparedPage*;
        using reference = const PreparedPage&;

        const_iterator(const PageStore* store, std::size_t index) : store_(store), index_(index) { }
        const PreparedPage& operator*() const;
        const PreparedPage* operator->() const { return &**this; }
        const_iterator& operator++()
        {
            ++index_;
            current_ = {};
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const PageStore* store_;
        std::size_t index_;
        mutable PageRef current_; // the page under the iterator stays alive while it is there
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace kx::report
