#pragma once
// The wall time of a run's frames, by phase (input, update, drawing), for `game --frame-stats`:
// the p50 and p99 of whole frames and of each phase, and how many frames took longer than the
// 16.7 ms a frame has at 60 frames a second. The back-ends measure; nothing of the game reads it.

#include <cstddef>
#include <string>
#include <vector>

namespace host {

// The value below which a share `q` (0 to 1) of `values` lie: the sorted entry at q * (n - 1),
// rounded down; 0 for no values.
double quantile(std::vector<double> values, double q);

class FrameStats {
public:
    static constexpr double kBudgetSeconds = 1.0 / 60;
    // How many of the frames over budget the report names.
    static constexpr std::size_t kListedOver = 5;

    // One frame's phases, in seconds.
    void add(double input, double update, double draw);
    std::size_t frames() const { return whole_.size(); }

    const std::vector<double>& whole() const { return whole_; }
    const std::vector<double>& input() const { return input_; }
    const std::vector<double>& update() const { return update_; }
    const std::vector<double>& draw() const { return draw_; }
    // Frames whose whole time is above the 16.7 ms budget.
    std::size_t overBudget() const;

    // The figures as printed at exit, under `title` (what was measured), in milliseconds, with
    // the first frames over budget by number and phase.
    std::string report(const std::string& title) const;

private:
    std::vector<double> whole_;
    std::vector<double> input_;
    std::vector<double> update_;
    std::vector<double> draw_;
};

} // namespace host
