#include "display_cutter.h"

#include <QChar>

namespace lumivane {
namespace {

constexpr QStringView kCr = u"\r";
constexpr QStringView kNothing;

// Units that need more than being shown as they are: the editor's own line breaks and frame
// marks. Everything else is shown as it is, so this comes first and is quick.
bool NeedsCare(char16_t unit) {
    return unit <= u'\r' ? (unit == u'\r' || unit == u'\n')
                         : (unit >= 0x2029 && (unit == 0x2029 || unit == 0xFDD0 || unit == 0xFDD1));
}

}  // namespace

void DisplayCutter::BreakLine(QStringView units, const Take& take) {
    take({Shown::LineBreak, units});
    column_ = 0;
}

void DisplayCutter::Add(QStringView part, const Take& take) {
    if (part.isEmpty()) {
        // The code below needs a first and a last unit; a waiting CR goes on waiting.
        return;
    }
    qsizetype runStart = 0;
    const auto endRun = [&](qsizetype end) {
        if (end > runStart) {
            take({Shown::AsIs, part.sliced(runStart, end - runStart)});
        }
    };
    qsizetype at = 0;
    // The part that held the CR may be gone by now, so the break's units come from constants. An
    // LF that completes it is skipped: CR, then LF and "ab", gives one CR LF break and the run
    // "ab".
    if (crWaiting_) {
        crWaiting_ = false;
        const bool crLf = part.front() == u'\n';
        BreakLine(crLf ? kEnteredLineBreak : kCr, take);
        at = runStart = crLf ? 1 : 0;
    }
    for (; at < part.size(); ++at) {
        const char16_t unit = part[at].unicode();
        if (!NeedsCare(unit) && column_ < kLongLine) {
            ++column_;
            continue;
        }
        if (unit == u'\r') {
            endRun(at);
            if (at + 1 == part.size()) {
                crWaiting_ = true;
            } else if (part[at + 1] == u'\n') {
                BreakLine(kEnteredLineBreak, take);
                ++at;
            } else {
                BreakLine(kCr, take);
            }
            runStart = at + 1;
        } else if (unit == u'\n' || unit == 0x2029 || (column_ >= kLongLine && unit == u' ')) {
            endRun(at);
            BreakLine(part.sliced(at, 1), take);
            runStart = at + 1;
        } else {
            const char16_t previous = at > 0 ? part[at - 1].unicode() : lastUnit_;
            const bool insidePair = QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(previous);
            // At column 32768 a low surrogate still joins its high half, so that line grows to
            // 32769 units and breaks at the next one.
            if (column_ >= 2 * kLongLine && !insidePair) {
                endRun(at);
                BreakLine(kNothing, take);
                // The break stands for no unit, so the one at hand starts the next run.
                runStart = at;
            }
            if (unit == 0xFDD0 || unit == 0xFDD1) {
                endRun(at);
                take({Shown::StandIn, part.sliced(at, 1)});
                runStart = at + 1;
            }
            ++column_;
        }
    }
    endRun(part.size());
    lastUnit_ = part.back().unicode();
}

void DisplayCutter::Finish(const Take& take) {
    if (crWaiting_) {
        crWaiting_ = false;
        BreakLine(kCr, take);
    }
}

}  // namespace lumivane
