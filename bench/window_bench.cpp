// How long the window takes from a click on Generate until the text area has painted the
// markup, next to what the text area alone needs to take and paint the same markup, and from
// Ctrl+Z right after until the text is back and painted, next to Generate; how long Copy takes
// when it offers the markup as HTML too, next to plain text alone, and next to Generate, also
// after Ctrl+Z and after Ctrl+Z and Ctrl+Shift+Z; and how long a new window takes until it first
// shows.
//
// Every measured step ends with a synchronous repaint of the whole window, after the posted
// events (layout requests, scroll bar updates) have been delivered: the text area then has
// laid out and drawn what it holds, which is what the user waits for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyCombination>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <lumivane/fade.h>

#include "main_window.h"
#include "ratio_reporter.h"
#include "sample_text.h"
#include "text_area.h"
#include "window_support.h"

namespace {

using lumivane::FadeMethod;

constexpr std::size_t kLengths[] = {1'000, 32'767, 1'000'000};

// Long enough for the slowest paint seen so far many times over; past it the run is broken.
constexpr qint64 kPaintTimeoutMs = 60'000;

QString SampleText(std::size_t length) {
    return QString::fromStdU16String(lumivane::testing::SampleProse(length));
}

QString OriginalFade(const QString& text) {
    return QString::fromStdU16String(
        *lumivane::GenerateFade(text.toStdU16String(), lumivane::MethodName(FadeMethod::Original),
                                lumivane::kDefaultStartColor, lumivane::kDefaultEndColor));
}

// Counts the paint events a widget receives, so that a run in which nothing was painted is
// reported rather than measured.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count_;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int count_ = 0;
};

// Delivers events until `counter` has seen a paint; false when none came in time.
bool WaitForPaint(const PaintCounter& counter) {
    QElapsedTimer waited;
    waited.start();
    while (counter.Count() == 0) {
        if (waited.hasExpired(kPaintTimeoutMs)) {
            return false;
        }
        QCoreApplication::processEvents();
    }
    return true;
}

// Presses and releases `keys` on `widget`, as the keyboard does where the focus is.
void PressKeys(QWidget* widget, QKeyCombination keys) {
    QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, keys.key(), keys.keyboardModifiers());
    QCoreApplication::sendEvent(widget, &release);
}

constexpr QKeyCombination kUndo(Qt::ControlModifier, Qt::Key_Z);
constexpr QKeyCombination kRedo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);

// The window as the user has it: shown, painted once, "Original Fade" selected.
class ShownWindow {
public:
    ShownWindow() {
        txtBox_ = lumivane::testing::FindControl<lumivane::TextArea>(window_, "txtBox");
        cmdGenerate_ = lumivane::testing::FindControl<QPushButton>(window_, "cmdGenerate");
        cmdCopy_ = lumivane::testing::FindControl<QPushButton>(window_, "cmdCopy");
        auto* listMethod = lumivane::testing::FindControl<QListWidget>(window_, "listMethod");
        viewportPaints_ = new PaintCounter(txtBox_->viewport());
        window_.show();
        if (!WaitForPaint(*viewportPaints_)) {
            error_ = "window never painted";
            return;
        }
        const QString original =
            QString::fromStdU16String(std::u16string(lumivane::MethodName(FadeMethod::Original)));
        const QList<QListWidgetItem*> items = listMethod->findItems(original, Qt::MatchExactly);
        if (items.size() != 1) {
            error_ = "no \"Original Fade\" entry";
            return;
        }
        listMethod->setCurrentItem(items.front());
        if (!items.front()->isSelected()) {
            error_ = "\"Original Fade\" not selected";
        }
    }

    // Empty when the window is ready to measure.
    const std::string& Error() const { return error_; }

    lumivane::TextArea* TxtBox() const { return txtBox_; }
    QPushButton* CmdGenerate() const { return cmdGenerate_; }
    QPushButton* CmdCopy() const { return cmdCopy_; }
    int ViewportPaints() const { return viewportPaints_->Count(); }

    void Paint() {
        QCoreApplication::processEvents();
        window_.repaint();
    }

    // Lines the text area's first paragraph has been laid out in; 0 while it is not laid out.
    int LaidOutLines() const {
        const QTextLayout* layout = txtBox_->document()->firstBlock().layout();
        return layout == nullptr ? 0 : layout->lineCount();
    }

private:
    lumivane::MainWindow window_;
    lumivane::TextArea* txtBox_ = nullptr;
    QPushButton* cmdGenerate_ = nullptr;
    QPushButton* cmdCopy_ = nullptr;
    PaintCounter* viewportPaints_ = nullptr;
    std::string error_;
};

// Checks after a run, outside the timing, that the text area holds `expected`, laid out and
// painted once per iteration at least.
void CheckRun(benchmark::State& state, const ShownWindow& shown, const QString& expected,
              int unpainted) {
    if (unpainted != 0) {
        state.SkipWithError("an iteration ended without painting the text area");
    } else if (shown.TxtBox()->Text() != expected) {
        state.SkipWithError("the text area does not hold the expected text");
    } else if (shown.LaidOutLines() == 0) {
        state.SkipWithError("the text was never laid out");
    }
    state.counters["lines"] = shown.LaidOutLines();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(expected.size()));
}

// Each iteration in a new window, where `prepare` has typed the text and the text area has laid
// it out and painted it, as the user has it at the start: what undo keeps from one iteration
// would otherwise grow the next one's store.
template <typename Prepare, typename Step>
void MeasureToPainted(benchmark::State& state, const QString& expected, Prepare prepare,
                      Step step) {
    std::unique_ptr<ShownWindow> shown;
    int unpainted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.reset();
        shown = std::make_unique<ShownWindow>();
        if (!shown->Error().empty()) {
            state.SkipWithError(shown->Error().c_str());
            return;
        }
        prepare(*shown);
        shown->Paint();
        const int paintsBefore = shown->ViewportPaints();
        state.ResumeTiming();

        step(*shown);
        shown->Paint();

        unpainted += shown->ViewportPaints() == paintsBefore ? 1 : 0;
    }
    if (shown) {
        CheckRun(state, *shown, expected, unpainted);
    }
}

void GenerateToPainted(benchmark::State& state, const QString& text, const QString& markup) {
    MeasureToPainted(
        state, markup, [&text](const ShownWindow& shown) { shown.TxtBox()->SetText(text); },
        [](const ShownWindow& shown) { shown.CmdGenerate()->click(); });
}

void SetTextToPainted(benchmark::State& state, const QString& text, const QString& markup) {
    MeasureToPainted(
        state, markup, [&text](const ShownWindow& shown) { shown.TxtBox()->SetText(text); },
        [&markup](const ShownWindow& shown) { shown.TxtBox()->SetText(markup); });
}

// Ctrl+Z right after Generate, until the text is back and painted.
void UndoGenerateToPainted(benchmark::State& state, const QString& text) {
    MeasureToPainted(
        state, text,
        [&text](ShownWindow& shown) {
            shown.TxtBox()->SetText(text);
            shown.CmdGenerate()->click();
            shown.Paint();
        },
        [](const ShownWindow& shown) { PressKeys(shown.TxtBox(), kUndo); });
}

// The text area alone taking `markup` until painted, with emoji marks in `family` or without
// any: what finding the emoji and marking them costs.
void MarkedSetTextToPainted(benchmark::State& state, const QString& markup,
                            const std::optional<QString>& family) {
    lumivane::TextArea area(nullptr, lumivane::TextArea::kCapacity, family);
    area.resize(577, 153);
    PaintCounter paints(area.viewport());
    area.show();
    if (!WaitForPaint(paints)) {
        state.SkipWithError("text area never painted");
        return;
    }
    for (auto _ : state) {
        area.SetText(markup);
        QCoreApplication::processEvents();
        area.repaint();
    }
    if (area.Text() != markup) {
        state.SkipWithError("the text area does not hold the markup");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(markup.size()));
}

// What the user does between Generate and Copy.
enum class AfterGenerate : std::uint8_t {
    Nothing,  // the markup goes as plain text and as HTML
    Typed,    // a character typed after the markup: plain text alone
    Undone,   // Ctrl+Z: the text as it was, plain text alone
    Redone,   // Ctrl+Z, Ctrl+Shift+Z: the markup again, as plain text and as HTML
};

void CopyMarkup(benchmark::State& state, const QString& text, AfterGenerate after) {
    ShownWindow shown;
    if (!shown.Error().empty()) {
        state.SkipWithError(shown.Error().c_str());
        return;
    }
    shown.TxtBox()->SetText(text);
    shown.CmdGenerate()->click();
    switch (after) {
        case AfterGenerate::Nothing:
            break;
        case AfterGenerate::Typed: {
            QTextCursor end(shown.TxtBox()->document());
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral("x"));
            break;
        }
        case AfterGenerate::Undone:
            PressKeys(shown.TxtBox(), kUndo);
            break;
        case AfterGenerate::Redone:
            PressKeys(shown.TxtBox(), kUndo);
            if (shown.TxtBox()->Text() != text) {
                state.SkipWithError("Ctrl+Z did not bring the text back");
                return;
            }
            PressKeys(shown.TxtBox(), kRedo);
            break;
    }
    const QString expected = shown.TxtBox()->Text();
    const bool html = after == AfterGenerate::Nothing || after == AfterGenerate::Redone;
    if ((after == AfterGenerate::Undone) != (expected == text)) {
        state.SkipWithError("Ctrl+Z did not bring the text back, or Ctrl+Shift+Z the markup");
        return;
    }
    for (auto _ : state) {
        shown.CmdCopy()->click();
    }
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    if (copied->text() != expected || copied->hasHtml() != html) {
        state.SkipWithError("the clipboard does not hold what Copy should put there");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(expected.size()));
}

// From just before the window is made until its first paint has ended; false when it never
// painted. The whole window paints in one go, central widget first, so the paint has ended
// when the event processing that delivered the central widget's paint returns.
bool TimeToFirstPaint(std::chrono::duration<double>& elapsed) {
    const auto start = std::chrono::steady_clock::now();
    lumivane::MainWindow window;
    const auto* painted = new PaintCounter(window.centralWidget());
    window.show();
    const bool ok = WaitForPaint(*painted);
    elapsed = std::chrono::steady_clock::now() - start;
    return ok;
}

void FirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        std::chrono::duration<double> elapsed{};
        if (!TimeToFirstPaint(elapsed)) {
            state.SkipWithError("window never painted");
            break;
        }
        state.SetIterationTime(elapsed.count());
        // The closed window's deferred deletions belong to no measurement.
        QCoreApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // No display needed; a platform the user names still wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The windows here need no size hints; the platform's notes would bury the table.
    const lumivane::testing::QuietOffscreenNotes quiet;
    // The process's first window pays for fonts, style and resources; the benchmark below
    // sees only later windows, so this one is timed on its own.
    const auto appStart = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    const std::chrono::duration<double> appElapsed = std::chrono::steady_clock::now() - appStart;
    std::chrono::duration<double> coldElapsed{};
    const bool coldPainted = TimeToFirstPaint(coldElapsed);
    QCoreApplication::processEvents();

    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::pair<std::string, std::string>> undoVsGenerate;
    for (const std::size_t length : kLengths) {
        const QString text = SampleText(length);
        const QString markup = OriginalFade(text);
        const std::string generate = "GenerateToPainted/" + std::to_string(length);
        const std::string baseline = "SetTextToPainted/" + std::to_string(length);
        const std::string undo = "UndoGenerateToPainted/" + std::to_string(length);
        benchmark::RegisterBenchmark(generate.c_str(), GenerateToPainted, text, markup)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(baseline.c_str(), SetTextToPainted, text, markup)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(undo.c_str(), UndoGenerateToPainted, text)
            ->Unit(benchmark::kMillisecond);
        pairs.emplace_back(generate, baseline);
        undoVsGenerate.emplace_back(undo, generate);
    }
    // Markup of prose, and of prose with an emoji after each word, whose marks are many.
    std::vector<std::pair<std::string, std::string>> marks;
    for (const std::size_t length : kLengths) {
        const QString prose = SampleText(length);
        const QString withEmoji = QString(prose)
                                      .replace(u' ', QStringLiteral("\U0001F44B\U0001F3FD "))
                                      .left(prose.size());
        for (const auto& [name, text] : {std::pair{"", prose}, std::pair{"Emoji", withEmoji}}) {
            const QString markup = OriginalFade(text);
            const std::string marked =
                std::string("MarkedSetText") + name + "/" + std::to_string(length);
            const std::string unmarked =
                std::string("UnmarkedSetText") + name + "/" + std::to_string(length);
            benchmark::RegisterBenchmark(marked.c_str(), MarkedSetTextToPainted, markup,
                                         QStringLiteral("Noto Color Emoji"))
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(unmarked.c_str(), MarkedSetTextToPainted, markup,
                                         std::nullopt)
                ->Unit(benchmark::kMillisecond);
            marks.emplace_back(marked, unmarked);
        }
    }
    std::vector<std::pair<std::string, std::string>> copies;
    std::vector<std::pair<std::string, std::string>> copyVsGenerate;
    for (const std::size_t length : kLengths) {
        const std::string size = std::to_string(length);
        const QString text = SampleText(length);
        const std::string generate = "GenerateToPainted/" + size;
        const auto copy = [&](const char* name, AfterGenerate after) {
            const std::string named = name + size;
            benchmark::RegisterBenchmark(named.c_str(), CopyMarkup, text, after)
                ->Unit(benchmark::kMillisecond);
            copyVsGenerate.emplace_back(named, generate);
            return named;
        };
        const std::string html = copy("CopyWithHtml/", AfterGenerate::Nothing);
        const std::string plain = copy("CopyPlain/", AfterGenerate::Typed);
        copy("CopyAfterUndo/", AfterGenerate::Undone);
        copy("CopyAfterRedo/", AfterGenerate::Redone);
        copies.emplace_back(html, plain);
    }
    benchmark::RegisterBenchmark("FirstPaint", FirstPaint)
        ->Iterations(20)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    lumivane::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("Generate vs SetText, to painted", "ms", pairs,
                         [](const std::string&, double seconds) { return seconds * 1e3; });
    reporter.PrintRatios("Undo vs Generate, to painted", "ms", undoVsGenerate,
                         [](const std::string&, double seconds) { return seconds * 1e3; });
    reporter.PrintRatios("SetText with emoji marks vs without, to painted", "ms", marks,
                         [](const std::string&, double seconds) { return seconds * 1e3; });
    reporter.PrintRatios("Copy with HTML vs plain text alone", "ms", copies,
                         [](const std::string&, double seconds) { return seconds * 1e3; });
    // Copy right after Generate, or once redo has brought the markup back, is a click that hands
    // over what the markup was made of; the markup is made when a program asks for it. After an
    // edit or undo, Copy reads the text area. Processor time, as the user's machine spends it.
    reporter.PrintRatios(
        "Copy vs Generate, processor time", "ms", copyVsGenerate,
        [](const std::string&, double seconds) { return seconds * 1e3; },
        lumivane::bench::Clock::Processor);
    std::printf("\n%-32s %12.0f us\n", "QApplication made", appElapsed.count() * 1e6);
    if (coldPainted) {
        std::printf("%-32s %12.0f us\n", "first window, to first paint", coldElapsed.count() * 1e6);
    } else {
        std::printf("%-32s %15s\n", "first window, to first paint", "never painted");
    }
    benchmark::Shutdown();
    return 0;
}
