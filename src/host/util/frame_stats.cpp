/*
 * Collects the phase times of each frame and turns them into a text report. add fills four vectors
 * in step, so one index means the same frame in all of them, which the list of slow frames in
 * report relies on.
 */
#include "host/util/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace host {

double quantile(std::vector<double> values, double q)
{
    // Must come first: size() - 1 would wrap around for an empty vector.
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // With 100 values and q 0.99 this is 98.01, so entry 98 is taken, without interpolation.
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    return values[static_cast<std::size_t>(at)];
}

void FrameStats::add(double input, double update, double draw)
{
    input_.push_back(input);
    update_.push_back(update);
    draw_.push_back(draw);
    whole_.push_back(input + update + draw);
}

std::size_t FrameStats::overBudget() const
{
    return static_cast<std::size_t>(
        std::count_if(whole_.begin(), whole_.end(), [](double s) { return s > kBudgetSeconds; }));
}

std::string FrameStats::report(const std::string& title) const
{
    std::string out = "frame stats: " + std::to_string(frames()) + " frames, " + title + "\n";
    // Each phase is sorted on its own, so its p99 may come from another frame than that of the
    // whole, and the phases need not add up.
    auto line = [&out](const char* name, const std::vector<double>& values) {
        char text[128];
        std::snprintf(text, sizeof text, "  %-8s p50 %9.4f ms   p99 %9.4f ms\n", name, quantile(values, 0.5) * 1e3,
                      quantile(values, 0.99) * 1e3);
        out += text;
    };
    line("whole", whole_);
    line("input", input_);
    line("update", update_);
    line("drawing", draw_);
    out += "  over 16.7 ms: " + std::to_string(overBudget()) + " frames\n";
    // The first few of them by number, so that a slow start can be told from a slow scene.
    std::size_t listed = 0;
    // Stops after kListedOver entries, while the count above covers all frames.
    for (std::size_t i = 0; i < whole_.size() && listed < kListedOver; ++i) {
        if (whole_[i] > kBudgetSeconds) {
            char text[128];
            std::snprintf(text, sizeof text, "    frame %zu: %.1f ms (input %.1f, update %.1f, drawing %.1f)\n", i + 1,
                          whole_[i] * 1e3, input_[i] * 1e3, update_[i] * 1e3, draw_[i] * 1e3);
            out += text;
            ++listed;
        }
    }
    return out;
}

} // namespace host
