#pragma once

#include "CUPSReader.h"

#include <memory>
#include <vector>

namespace kups {

// The entries of a read specification: reads through the first one available now.
class CUPSReaders : public IUPSReadable
{
public:
    void AddReader(CUPSReader *reader) { m_readers.emplace_back(reader); }
    bool isAvailable() override;
    std::string read() override;
    size_t count() const { return m_readers.size(); }

private:
    std::vector<std::unique_ptr<CUPSReader>> m_readers;
};

} // namespace kups
