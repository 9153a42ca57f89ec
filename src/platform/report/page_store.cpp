/*
 * Keeps a report's pages in order, in memory up to a budget and beyond it as encoded records in
 * one temporary file. Adding a page picks its place; reading one returns the resident object or
 * decodes its record, with a short list of recently decoded pages in between. Editing brings a
 * page back into memory. In counting mode only the number of pages is kept. A process-wide list of
 * open cache files lets an exit handler delete those whose store was not destroyed.
 */
#include "platform/report/page_store.h"

#include "platform/report/page_codec.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace kx::report {

namespace {

// Cache files still open when the program ends are removed then.
std::mutex liveMutex;
QSet<QString>& LiveFiles()
{
    // Never destroyed: the exit handler reads it after static objects are gone.
    static auto* files = new QSet<QString>;
    return *files;
}

void RemoveLiveFiles()
{
    std::lock_guard lock(liveMutex);
    for (const QString& name : LiveFiles())
        std::remove(QFile::encodeName(name).constData());
    LiveFiles().clear();
}

void Register(const QString& name)
{
    // The static's initializer runs once, so the exit handler is installed with the first cache
    // file and not again for later ones.
    static const bool once = [] { return std::atexit(RemoveLiveFiles) == 0; }();
    Q_UNUSED(once);
    std::lock_guard lock(liveMutex);
    LiveFiles().insert(name);
}

void Unregister(const QString& name)
{
    std::lock_guard lock(liveMutex);
    LiveFiles().remove(name);
}

// Copies the paper and margins and leaves the bands empty, so that layout questions about a cached
// page need no file access.
PreparedPage PaperOnly(const PreparedPage& page)
{
    PreparedPage paper;
    paper.paperCode = page.paperCode;
    paper.paperSize = page.paperSize;
    paper.landscape = page.landscape;
    paper.leftMargin = page.leftMargin;
    paper.topMargin = page.topMargin;
    paper.rightMargin = page.rightMargin;
    paper.bottomMargin = page.bottomMargin;
    return paper;
}

} // namespace

// The store's state. Outside counting mode resident, papers and records have one entry per page,
// and count equals their length. A page with a null resident entry is found through its record;
// when the entry is set, it wins over whatever papers and records hold at that index.
struct PageStore::Impl {
    struct Slot {
        qint64 offset = 0;
        qint64 length = 0;
    };

    explicit Impl(const PageCacheSettings& s) : settings(s) { }
    ~Impl() { CloseFile(); }

    PageCacheSettings settings;
    bool countOnly = false;
    std::size_t count = 0;
    std::vector<std::shared_ptr<PreparedPage>> resident; // null when the page is in the file
    std::vector<PreparedPage> papers; // paper of cached pages
    std::vector<Slot> records;
    // Estimated by ApproxPageBytes, not measured; it is compared with the budget.
    qint64 residentBytes = 0;
    // The number of pages whose resident entry is null.
    int cached = 0;

    PageCodec codec;
    std::unique_ptr<QTemporaryFile> file;
    qint64 fileEnd = 0;
    // Get and Forget hold it around the decoded list; Get also holds it while it moves the file
    // position to read.
    mutable std::mutex mutex;
    mutable std::vector<std::pair<std::size_t, std::shared_ptr<const PreparedPage>>>
        decoded; // most recent first

    void CloseFile()
    {
        if (!file)
            return;
        // The name is fetched first because it is gone with the file object. It leaves the live
        // list only after the removal.
        const QString name = file->fileName();
        file.reset(); // removes the file
        Unregister(name);
        fileEnd = 0;
    }

    QFile& OpenFile()
    {
        // The file is created when the first page has to be written, so a report within the budget
        // makes none.
        if (file)
            return *file;
        const QString folder = settings.folder.isEmpty() ? QDir::tempPath() : settings.folder;
        auto created = std::make_unique<QTemporaryFile>(folder
                                                        + QStringLiteral("/kx-report-pages-XXXXXX.cache"));
        if (!created->open())
            throw PageCacheError(
                QStringLiteral(u"無法建立報表的頁面暫存檔，請確認暫存資料夾存在且可寫入。\n%1: %2")
                    .arg(QDir::toNativeSeparators(folder), created->errorString()));
        // QTemporaryFile makes it readable by the owner only; say so in case a umask or platform differs.
        created->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The final name exists only after open has replaced the X placeholders.
        Register(created->fileName());
        file = std::move(created);
        fileEnd = 0;
        return *file;
    }

    Slot Write(const QByteArray& bytes)
    {
        QFile& f = OpenFile();
        const auto fail = [&](const QString& detail) {
            throw PageCacheError(
                QStringLiteral(
                    u"報表頁面暫存檔寫入失敗，磁碟空間可能不足，請清出空間後重新產生報表。\n%1: %2")
                    .arg(QDir::toNativeSeparators(f.fileName()), detail));
        };
        // With a limit of 1000 and 900 bytes used, a record of 100 still fits and one of 101
        // fails. A negative limit switches the test off.
        if (settings.maxFileBytes >= 0 && fileEnd + bytes.size() > settings.maxFileBytes)
            fail(QStringLiteral("cache file limit of %1 bytes reached").arg(settings.maxFileBytes));
        // Reading moves the position, so each write seeks to the end of the records first. The
        // flush brings out errors such as a full disk here. After a failure fileEnd has not moved,
        // and the next write starts at the same place.
        if (!f.seek(fileEnd) || f.write(bytes) != bytes.size() || !f.flush())
            fail(f.errorString());
        const Slot slot{fileEnd, bytes.size()};
        fileEnd += bytes.size();
        return slot;
    }

    // Called by Get with the mutex held, since it moves the position of the shared file.
    std::shared_ptr<const PreparedPage> Read(std::size_t index) const
    {
        const Slot slot = records[index];
        QByteArray bytes;
        if (file && file->seek(slot.offset))
            bytes = file->read(slot.length);
        // A missing file, a failed seek and a short read all leave fewer bytes than the record
        // has.
        if (bytes.size() != slot.length)
            throw PageCacheError(QStringLiteral(u"報表頁面暫存檔讀取失敗，請重新產生報表。\n%1: %2")
                                     .arg(file ? QDir::toNativeSeparators(file->fileName()) : QString(),
                                          file ? file->errorString() : QStringLiteral("no cache file")));
        try {
            // The codec's plain exception is turned into a PageCacheError, so callers see one
            // error type for file trouble.
            return std::make_shared<const PreparedPage>(codec.Decode(bytes));
        } catch (const std::runtime_error& error) {
            throw PageCacheError(QStringLiteral(u"報表頁面暫存檔內容有誤，請重新產生報表。\n%1")
                                     .arg(QString::fromUtf8(error.what())));
        }
    }

    std::shared_ptr<const PreparedPage> Get(std::size_t index) const
    {
        // Counting mode leaves the lists empty, so there would be nothing to index.
        if (countOnly)
            throw std::logic_error("pages of a counting pass are not kept");
        if (resident[index])
            return resident[index];
        std::lock_guard lock(mutex);
        auto hit = std::find_if(decoded.begin(), decoded.end(),
                                [index](const auto& e) { return e.first == index; });
        if (hit != decoded.end()) {
            // Moves the hit to the front and keeps the order of the rest: A, B, C with a hit on C
            // becomes C, A, B.
            std::rotate(decoded.begin(), hit, hit + 1);
            return decoded.front().second;
        }
        auto page = Read(index);
        // Drops the least recently used pages to make room. Callers that still hold a dropped page
        // keep it alive through the shared pointer. With decodedPages at 0 the newest page is
        // still kept.
        while (!decoded.empty() && decoded.size() >= settings.decodedPages)
            decoded.pop_back();
        decoded.insert(decoded.begin(), {index, page});
        return page;
    }

    void Forget(std::size_t index)
    {
        std::lock_guard lock(mutex);
        std::erase_if(decoded, [index](const auto& e) { return e.first == index; });
    }

    void Add(PreparedPage page)
    {
        ++count;
        if (countOnly)
            return;
        const qint64 bytes = ApproxPageBytes(page);
        // Once a page is in the file, later ones follow even if they would fit. With a budget of
        // 100, pages of 60, 50 and 30 leave the first in memory and write the other two, though 60
        // and 30 make only 90.
        if (cached == 0 && residentBytes + bytes <= settings.budgetBytes) {
            resident.push_back(std::make_shared<PreparedPage>(std::move(page)));
            // Empty entries keep the three lists aligned by page index.
            papers.emplace_back();
            records.emplace_back();
            residentBytes += bytes;
            return;
        }
        try {
            // Encoding and writing come before the lists are touched, so when they fail only the
            // count has to be taken back.
            const Slot slot = Write(codec.Encode(page));
            resident.emplace_back();
            papers.push_back(PaperOnly(page));
            records.push_back(slot);
            ++cached;
        } catch (...) {
            --count;
            throw;
        }
    }

    void Clear()
    {
        count = 0;
        resident.clear();
        papers.clear();
        records.clear();
        residentBytes = 0;
        cached = 0;
        decoded.clear();
        // The font and picture numbers matter only to records in the file closed next, so both go
        // together. The settings and the counting mode stay.
        codec = PageCodec{};
        CloseFile();
    }
};

PageStore::PageStore() : PageStore(CurrentPageCacheSettings()) { }

PageStore::PageStore(const PageCacheSettings& settings) : d_(std::make_unique<Impl>(settings)) { }

PageStore::~PageStore() = default;

PageStore::PageStore(const PageStore& other) : PageStore(other.d_->settings)
{
    // Pages are added one by one, so the copy applies the budget itself and writes its own cache
    // file when it needs one.
    for (const PreparedPage& page : other)
        push_back(page);
}

PageStore& PageStore::operator=(const PageStore& other)
{
    if (this != &other) {
        // The copy is finished before this store changes; if it throws, for example on a full
        // disk, the old pages are still here.
        PageStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PageStore::PageStore(PageStore&& other) noexcept : d_(std::move(other.d_))
{
    // The source gets a fresh, empty state with the same settings, because the methods use d_
    // without testing it.
    other.d_ = std::make_unique<Impl>(d_->settings);
}

PageStore& PageStore::operator=(PageStore&& other) noexcept
{
    // The other store receives this one's old pages and cache file and releases them when it is
    // cleared or destroyed.
    std::swap(d_, other.d_);
    return *this;
}

PageStore& PageStore::operator=(std::vector<PreparedPage> pages)
{
    clear();
    for (PreparedPage& page : pages)
        push_back(std::move(page));
    return *this;
}

std::size_t PageStore::size() const { return d_->count; }

void PageStore::push_back(PreparedPage page) { d_->Add(std::move(page)); }

void PageStore::resize(std::size_t count)
{
    // Growing adds blank pages through push_back. In counting mode there are no lists to cut, so
    // shrinking only lowers the count: resize(4) on 10 counted pages skips the loop and sets 4.
    if (d_->countOnly || count >= size()) {
        while (size() < count)
            push_back(PreparedPage{});
        d_->count = std::min(d_->count, count);
        return;
    }
    // Dropped pages leave their bytes in the file until the store is cleared.
    for (std::size_t i = count; i < size(); ++i) {
        if (d_->resident[i])
            d_->residentBytes -= ApproxPageBytes(*d_->resident[i]);
        else
            --d_->cached;
        // Without this a new page later added at the same index would be answered with the old
        // decoded one.
        d_->Forget(i);
    }
    d_->resident.resize(count);
    d_->papers.resize(count);
    d_->records.resize(count);
    d_->count = count;
}

void PageStore::clear() { d_->Clear(); }

PageRef PageStore::operator[](std::size_t index) const { return PageRef(d_->Get(index)); }

PageRef PageStore::at(std::size_t index) const
{
    if (index >= size())
        throw std::out_of_range("page index out of range");
    return (*this)[index];
}

// For a resident page this is the whole page, for a cached one only its paper with no bands. The
// index is not checked, and the reference should not be kept across changes to the store.
const PreparedPage& PageStore::Paper(std::size_t index) const
{
    if (d_->resident[index])
        return *d_->resident[index];
    return d_->papers[index];
}

PreparedPage& PageStore::Edit(std::size_t index)
{
    if (!d_->resident[index]) {
        // The decoded page is shared and const, so a copy is made for editing; holders of the
        // earlier page keep the old content. The edited page stays in memory whatever the budget,
        // and its old record is no longer read.
        d_->resident[index] = std::make_shared<PreparedPage>(*d_->Get(index));
        d_->residentBytes += ApproxPageBytes(*d_->resident[index]);
        --d_->cached;
        d_->Forget(index);
    }
    return *d_->resident[index];
}

void PageStore::SetCountOnly(bool countOnly)
{
    // Pages gathered in one mode cannot serve the other, so the switch starts from an empty store.
    clear();
    d_->countOnly = countOnly;
}

int PageStore::CachedPages() const { return d_->cached; }

QString PageStore::CacheFileName() const { return d_->file ? d_->file->fileName() : QString(); }

const PreparedPage& PageStore::const_iterator::operator*() const
{
    // The page is fetched at the first dereference and held in current_, so the returned reference
    // survives its removal from the decoded list.
    if (!current_)
        current_ = (*store_)[index_];
    return *current_;
}

} // namespace kx::report
