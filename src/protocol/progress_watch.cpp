/*
 * Decides whether the progress phase has stalled or run too long, and how long the next wait may
 * last, from the best percentage seen so far and the time it last rose.
 */
#include <algorithm>

#include "protocol/progress_timing.h"

namespace tandrel {

ProgressWatch::ProgressWatch(const ProgressTiming& timing, Clock::time_point start)
    : m_timing(timing), m_phaseEnd(start + timing.overallLimit) {}

void ProgressWatch::seen(int percent, Clock::time_point now) {
    if (percent <= m_best) return;
    m_best = percent;
    m_lastRise = now;
}

int ProgressWatch::verdict(Clock::time_point now) const {
    if (now >= m_phaseEnd) return kTransferTooLong;
    // A device that never reports is judged by the silence rule instead.
    if (m_best >= 0 && now - m_lastRise >= m_timing.stallLimit) return kTransferStalled;
    return 0;
}

std::chrono::milliseconds ProgressWatch::nextWait(Clock::time_point now) const {
    auto end = m_phaseEnd;
    if (m_best >= 0) end = std::min(end, m_lastRise + m_timing.stallLimit);
    // Example: 58.5 s after a rise, with a 60-s stallLimit, this gives 1500 ms. Rounding up keeps
    // a wait from ending before its limit, and the clamp gives 0 once every limit has passed.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
    return std::clamp(left, std::chrono::milliseconds(0), m_timing.wait);
}

}  // namespace tandrel
