#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LogDayFile;

// The entries a log search found, as positions in the day files that hold
// them (in file order: day after day, line after line), not as copies: a
// search over months costs twelve bytes an entry, and its lines are read
// again when they are asked for. The day files stay open while the
// selection lives, so later appends and removals do not change it.
class LogSelection
{
public:
    LogSelection();
    ~LogSelection();
    LogSelection(LogSelection &&) noexcept;
    LogSelection &operator=(LogSelection &&) noexcept;

    size_t size() const { return m_offsets.size(); }
    bool empty() const { return m_offsets.empty(); }

    // Entry line (without its line feed) of length bytes at offset of file.
    void add(const std::shared_ptr<LogDayFile> &file, uint64_t offset, uint32_t length);
    // Gives back what the growth left over.
    void shrink();

    // The lines of the entries first..last-1, in file order; a line that can
    // no longer be read comes back empty.
    std::vector<std::string> lines(size_t first, size_t last) const;
    std::string line(size_t index) const;
    // The same lines handed to visit one by one, from last to first when
    // backwards is set, without a copy of each.
    using LineVisit = std::function<void(const char *line, size_t length)>;
    void forEachLine(size_t first, size_t last, bool backwards, const LineVisit &visit) const;

private:
    struct Segment
    {
        std::shared_ptr<LogDayFile> file;
        size_t first; // index of its first entry
    };
    size_t segmentOf(size_t index) const;

    std::vector<Segment> m_segments;
    std::vector<uint64_t> m_offsets;
    std::vector<uint32_t> m_lengths;
};
