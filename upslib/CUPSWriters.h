#pragma once

#include "CUPSWriter.h"

#include <memory>
#include <vector>

namespace kups {

class ICacheGate;

// The entries of a write specification: writes through the first one available now.
class CUPSWriters : public IUPSWritable
{
public:
    explicit CUPSWriters(ICacheGate *gate) : m_gate(gate) {}
    void AddWriter(CUPSWriter *writer) { m_writers.emplace_back(writer); }
    bool isAvailable() override;
    // The chosen writer's result; 0, with nothing sent, when none is available.
    int write(const char *value) override;
    size_t count() const { return m_writers.size(); }

private:
    ICacheGate *m_gate; // kept only
    std::vector<std::unique_ptr<CUPSWriter>> m_writers;
};

} // namespace kups
