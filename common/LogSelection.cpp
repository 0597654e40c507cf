/*
 * Collects search hits as offsets and lengths in two parallel arrays and turns ranges of them back
 * into text. Adding an entry also notes at which index a new day file begins. Reading back uses
 * those segments to pick the file, fetches neighbouring lines together and hands them to a
 * callback; the single-line and list forms are built on that walk.
 */
#include "LogSelection.h"

#include "LogDayFile.h"

#include <algorithm>

namespace {
// A page whose lines lie closer together than this is read in one piece.
constexpr uint64_t kBlockLimit = 1 << 20;
} // namespace

LogSelection::LogSelection() = default;
LogSelection::~LogSelection() = default;
LogSelection::LogSelection(LogSelection &&) noexcept = default;
LogSelection &LogSelection::operator=(LogSelection &&) noexcept = default;

void LogSelection::add(const std::shared_ptr<LogDayFile> &file, uint64_t offset, uint32_t length)
{
    // Only a change from the last file opens a segment: three entries of one file, then two of
    // another, give segments starting at 0 and 3.
    if (m_segments.empty() || m_segments.back().file != file)
        m_segments.push_back({file, m_offsets.size()});
    m_offsets.push_back(offset);
    m_lengths.push_back(length);
}

void LogSelection::shrink()
{
    m_segments.shrink_to_fit();
    m_offsets.shrink_to_fit();
    m_lengths.shrink_to_fit();
}

size_t LogSelection::segmentOf(size_t index) const
{
    // Finds the first segment starting after index and steps back one: with starts 0 and 3, index
    // 2 gives segment 0 and index 3 gives segment 1. There must be at least one segment.
    const auto after =
        std::upper_bound(m_segments.begin(), m_segments.end(), index,
                         [](size_t i, const Segment &segment) { return i < segment.first; });
    return size_t(after - m_segments.begin()) - 1;
}

std::string LogSelection::line(size_t index) const
{
    std::vector<std::string> one = lines(index, index + 1);
    return one.empty() ? std::string() : one.front();
}

std::vector<std::string> LogSelection::lines(size_t first, size_t last) const
{
    std::vector<std::string> result;
    forEachLine(first, last, false,
                [&](const char *line, size_t length) { result.emplace_back(line, length); });
    return result;
}

void LogSelection::forEachLine(size_t first, size_t last, bool backwards,
                               const LineVisit &visit) const
{
    last = std::min(last, size());
    if (first >= last)
        return;
    // Each run of the range that lies in one day file is read in one piece
    // when its lines are near each other; a line that can no longer be read
    // comes out empty.
    std::string bytes;
    // Positions rather than pointers, since growing bytes for a later run may move it.
    std::vector<std::pair<size_t, size_t>> spans; // in bytes
    spans.reserve(last - first);
    size_t segment = segmentOf(first);
    size_t i = first;
    while (i < last) {
        while (segment + 1 < m_segments.size() && m_segments[segment + 1].first <= i)
            ++segment;
        const size_t segmentEnd =
            segment + 1 < m_segments.size() ? m_segments[segment + 1].first : size();
        size_t runEnd = std::min(last, segmentEnd);
        const uint64_t start = m_offsets[i];
        // Drops entries from the end until the run fits the limit; a single longer line is still
        // read whole. With 50-byte lines at 0, 100 and 2000000, the third waits for the next run
        // and 150 bytes are read.
        while (runEnd > i + 1 &&
               m_offsets[runEnd - 1] + m_lengths[runEnd - 1] - start > kBlockLimit)
            --runEnd;
        const size_t span = size_t(m_offsets[runEnd - 1] + m_lengths[runEnd - 1] - start);
        const size_t at = bytes.size();
        bytes.resize(at + span);
        // A short read fails the whole run, so its lines all come out empty.
        const bool read =
            m_segments[segment].file->readAt(off_t(start), &bytes[at], span) == ssize_t(span);
        for (; i < runEnd; ++i)
            spans.emplace_back(at + size_t(m_offsets[i] - start), read ? m_lengths[i] : 0);
    }
    const auto show = [&](const std::pair<size_t, size_t> &span) {
        visit(bytes.data() + span.first, span.second);
    };
    if (backwards)
        std::for_each(spans.rbegin(), spans.rend(), show);
    else
        std::for_each(spans.begin(), spans.end(), show);
}
