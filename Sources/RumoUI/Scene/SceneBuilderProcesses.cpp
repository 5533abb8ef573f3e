// The process module: the heaviest processes as rows with a share ring, in one column, or in the wide form
// in two columns under the two sort toggles. The rows come from the list of the effective sort; the other
// figure of each row is looked up in the other list.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/PanelFonts.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/Typesetter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rumo::ui {

namespace {

// Format::processMemory's number and its one-letter unit ("M" or "G").
std::pair<std::string, std::string> memoryParts(std::uint64_t bytes) {
    // The last byte is split off as the unit, so "1.5G" becomes "1.5" and "G". This needs a
    // non-empty text that ends in a one-byte unit.
    std::string text = Format::processMemory(bytes);
    std::string unit = text.substr(text.size() - 1);
    text.pop_back();
    return {std::move(text), std::move(unit)};
}

// Whether two samples have the same key (ProcessSample::id) without making the keys: an app path, else
// "pid " and the pid.
bool sameKey(const ProcessSample& a, const ProcessSample& b) {
    // When both have a path, or neither has, the paths or the pids can be compared directly.
    if (a.appPath.has_value() == b.appPath.has_value()) {
        return a.appPath ? *a.appPath == *b.appPath : a.pid == b.pid;
    }
    // Exactly one of the two has a path here, so the dereference is valid. The keys can only match
    // if that path itself begins like a pid key, and only then are the two strings built.
    const std::string& path = a.appPath ? *a.appPath : *b.appPath;
    return path.starts_with("pid ") && a.id() == b.id();
}

// The same process in the other list, or the sample itself; the first match wins where a key repeats. Only
// the shown rows look, so a long list costs a scan per row and no map.
const ProcessSample& lookUp(const std::vector<ProcessSample>& other, const ProcessSample& sample) {
    auto it = std::find_if(other.begin(), other.end(),
                           [&](const ProcessSample& candidate) { return sameKey(candidate, sample); });
    // The result refers to an element of the list or to the sample itself, so it is valid only as
    // long as they are.
    return it == other.end() ? sample : *it;
}

} // namespace

// The count is the number of rows per column, so the wide form shows up to twice as many
// processes. The size follows from the arguments and fonts, not from how many processes there are.
Scene SceneBuilder::processModule(std::optional<double> width, int count, bool roomy, bool wide) const {
    const double columnGap = s(22);
    const double naturalColumn = s(7) + s(20) + s(8) + (roomy ? s(124) : s(92)) + s(3) +
                                 PanelFonts::width("888.8", figureFont()) +
                                 PanelFonts::width("%", unitFont());
    const double w = width.value_or(wide ? 2 * naturalColumn + columnGap : naturalColumn);
    // Undoes the sum above: a natural wide width gives back exactly one natural column on each
    // side of the gap.
    const double columnW = wide ? (w - columnGap) / 2 : w;
    const double header = wide ? s(28) : 0;
    // Room is kept for all the rows asked for, even when the list is shorter. Five rows take 20 +
    // 28 * 4 = 132 units before scaling, and a count of zero still keeps 20.
    const double rowsH = s(20) + s(28) * std::max(count - 1, 0);

    const ProcessList* list = snapshot ? snapshot->processes.valuePtr() : nullptr;
    // The memory order takes effect only when its list has entries. Otherwise the rows, the
    // figures and the highlighted toggle all fall back to the CPU order.
    const ProcessSort sort = processSort == ProcessSort::memory && list != nullptr && !list->byMemory.empty()
                                 ? ProcessSort::memory
                                 : ProcessSort::cpu;

    Scene scene;
    scene.size = {w, header + rowsH};
    if (wide) {
        struct Toggle {
            ProcessSort sort;
            Glyph::Kind glyph;
            Paint paint;
            std::string hover;
        };
        const Toggle toggles[] = {
            {ProcessSort::cpu, Glyph::Kind::cpu, Paint::performance,
             Strings::pick("Rank processes by processor", "按处理器占用排列进程")},
            {ProcessSort::memory, Glyph::Kind::memory, Paint::normal,
             Strings::pick("Rank processes by memory", "按内存占用排列进程")},
        };
        for (std::size_t i = 0; i < std::size(toggles); ++i) {
            const Toggle& toggle = toggles[i];
            const double x = s(26) * static_cast<double>(i);
            scene.shapes.push_back(ShapeItem{
                {x, 0, s(20), s(20)},
                toggle.paint,
                ShapeItem::Kind::toggle(Glyph::plain(toggle.glyph), toggle.sort == sort, toggle.paint)});
            scene.hovers.push_back(HoverRegion{{x - s(3), 0, s(26), s(20)}, toggle.hover});
            // The click area is 3 units taller than the hover area at the top and bottom. It ends
            // at 23, just above the first row's frame, which starts at 24, so the two don't
            // overlap.
            scene.clicks.push_back(
                ClickRegion{{x - s(3), -s(3), s(26), s(26)}, ClickAction::sort(toggle.sort)});
        }
    }

    // The toggles are already in the scene, so they stay clickable while the list is unavailable.
    if (list == nullptr) {
        const FontSpec font = PanelFonts::figureRegular(style.scale);
        scene.texts.push_back(text("—", 0,
                                   header + s(10) + std::ceil(Typesetter::metrics(font).capHeight) * 0.5,
                                   font, Paint::secondary));
        scene.hovers.push_back(HoverRegion{{0, header, w, rowsH}, reasonOf(&Snapshot::processes)});
        return scene;
    }

    // At least one core, even when the machine lists no groups.
    const int cores = std::max(std::accumulate(machine.groups.begin(), machine.groups.end(), 0), 1);
    const CPUSample* cpu = cpuSample();
    const MemorySample* memory = memorySample();
    // Process figures count 100 per core, so half usage of 8 cores is 400. If the listed processes
    // add up to more, say 420, their sum becomes the total, and a process at 105 gets a share of
    // 0.25. This keeps a sampled total that lags behind the list from pushing its shares past a
    // full ring, and the floor of 1 avoids dividing by zero.
    const double cpuTotal =
        std::max({cpu ? cpu->usage() * cores * 100 : 0.0,
                  std::accumulate(list->top.begin(), list->top.end(), 0.0,
                                  [](double sum, const ProcessSample& p) { return sum + p.cpuPercent; }),
                  1.0});
    // The same rule in bytes: the greater of the used memory and the sum of the list, and at least
    // 1.
    const double memoryTotal = std::max({memory ? static_cast<double>(memory->used) : 0.0,
                                         std::accumulate(list->byMemory.begin(), list->byMemory.end(), 0.0,
                                                         [](double sum, const ProcessSample& p) {
                                                             return sum + static_cast<double>(p.memoryBytes);
                                                         }),
                                         1.0});

    const bool byCPU = sort == ProcessSort::cpu;
    const std::vector<ProcessSample>& source = byCPU ? list->top : list->byMemory;
    const std::vector<ProcessSample>& other = byCPU ? list->byMemory : list->top;
    // A negative count is raised to zero before the multiplication, as the cast to an unsigned
    // type would otherwise turn it into a huge number.
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(count, 0)) * (wide ? 2 : 1), source.size());

    std::vector<ProcessRow> rows;
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ProcessSample& p = source[i];
        // When the other list lacks this process, the sample itself comes back, and both figures
        // are then its own.
        const ProcessSample& found = lookUp(other, p);
        const double cpuPercent = byCPU ? p.cpuPercent : found.cpuPercent;
        const std::uint64_t memoryBytes = byCPU ? found.memoryBytes : p.memoryBytes;
        std::string cpuText = Format::processShare(cpuPercent, cores);
        auto [memoryNumber, memoryUnit] = memoryParts(memoryBytes);
        const double cpuShare = cpuPercent / cpuTotal;
        const double memoryShare = static_cast<double>(memoryBytes) / memoryTotal;

        std::vector<ProcessCard::Member> members;
        // The card names at most the first four members, in the order of the sample and with only
        // the figure that the list is sorted by.
        for (std::size_t k = 0; k < std::min<std::size_t>(4, p.members.size()); ++k) {
            const ProcessMember& member = p.members[k];
            if (byCPU) {
                members.push_back({member.name, Format::processShare(member.cpuPercent, cores), "%"});
            } else {
                auto [number, unit] = memoryParts(member.memoryBytes);
                members.push_back({member.name, std::move(number), std::move(unit)});
            }
        }
        // The card copies the texts and must be built before the row, which moves them away.
        ProcessCard card{p.name,       p.appPath,  cpuText,     cpuShare,
                         memoryNumber, memoryUnit, memoryShare, std::move(members)};
        rows.push_back(ProcessRow{p.id(), p.name, p.appPath,
                                  byCPU ? std::move(cpuText) : std::move(memoryNumber),
                                  byCPU ? std::string("%") : std::move(memoryUnit),
                                  byCPU ? cpuShare : memoryShare, std::move(card)});
    }

    // The wide form splits the rows evenly, with the odd one at the left: 7 processes with a count
    // of 5 give 4 and 3, not 5 and 2.
    const int perColumn = wide ? std::max(std::min(static_cast<int>(n + 1) / 2, count), 1) : count;
    const int p = std::max(perColumn, 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i);
        // Rows fill the first column downwards, then the second: with 4 per column, index 5 is the
        // second row of the second column. A frame reaches 4 units above and below its row of 20,
        // so frames 28 apart touch and the pointer finds no dead strip between them.
        const Rect frame{(columnW + columnGap) * (index / p), header + s(28) * (index % p) - s(4), columnW,
                         s(20) + s(8)};
        // The region has no text of its own and carries the row's key instead. This loop has to
        // run before the rows are moved into the scene below.
        scene.hovers.push_back(HoverRegion{frame, "", std::nullopt, rows[i].key});
        scene.clicks.push_back(ClickRegion{frame, ClickAction::process(rows[i].key)});
    }
    scene.processes = ProcessRowsItem{{0, header, w, rowsH},
                                      std::move(rows),
                                      perColumn,
                                      s(20),
                                      columnW,
                                      columnGap,
                                      s(28),
                                      byCPU ? Paint::performance : Paint::normal};
    return scene;
}

} // namespace rumo::ui
