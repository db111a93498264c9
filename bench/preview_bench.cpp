// Preview redraw timings: the plot preview on one ring of many corners against one plain widget
// painting the same polygon with drawPolygon, with the painter's defaults and antialiased with
// the preview's 1.5-pixel pen (see README.md). Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/preview_bench [corners=10000] [repeats=31] [--both]
// --both puts the ring into the other reference system as well (drawn faintly, dashed);
// --hold N keeps the preview open N seconds afterwards, at the whole drawing, to look at it.
#include "core/data/Database.h"
#include "core/geometry/CoordStore.h"
#include "core/geometry/PackedDegrees.h"
#include "gui/geometry/PlotImage.h"
#include "gui/geometry/PlotRenderer.h"
#include "gui/geometry/TMine_PreviewPlot_F.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace kq;

namespace {

// Degrees rounded to whole seconds, as a packed text.
QString packed(double degrees)
{
    // For example, 106.50014° is 383400.504″, which rounds to 383401″ and so lands on a whole
    // second before being packed.
    return degreesToPackedText(std::round(degrees * 3600.0) / 3600.0);
}

// One ring of `n` corners: a wavy circle of about 1° radius, corners on whole seconds.
QList<CoordRow> ring(int n, double shift)
{
    // Corner k sits at angle 2πk/n, and the radius swings ±0.08° forty times around, so the
    // outline has 40 bumps whatever n is; shift moves the whole ring east, by 0.001° for the
    // second system under --both.
    QList<CoordRow> rows;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double r = 1.0 + 0.08 * std::sin(40 * a);
        rows << CoordRow { 0, 1, 1, 1, k + 1, QString(), packed(106.5 + shift + r * std::cos(a)),
            packed(26.5 + r * std::sin(a)) };
    }
    return rows;
}

// CPU time of the calling thread only, in milliseconds, so work done on other threads is not
// counted.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Sample
{
    // Both in milliseconds for one timed step.
    double wall = 0, cpu = 0;
};

// Runs `step` `repeats` times, each timed (wall and this thread's CPU).
QList<Sample> timed(int repeats, const std::function<void(int)>& step)
{
    QList<Sample> samples;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer wall;
        // The CPU readings bracket the wall timer on both sides, since the brace list reads the
        // wall time before the second CPU reading.
        const double cpu = threadCpuMs();
        wall.start();
        step(i);
        samples << Sample { wall.nsecsElapsed() / 1e6, threadCpuMs() - cpu };
    }
    return samples;
}

// Takes its list by value, so it sorts a copy: an empty list gives 0, an odd count gives the
// middle value, and an even count gives the mean of the two middle ones, e.g. {1, 3, 4, 9} gives
// 3.5.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One function serves both wall and cpu by reading the field through a pointer to member.
double medianOf(const QList<Sample>& s, double Sample::*field)
{
    QList<double> v;
    for (const Sample& x : s)
        v << x.*field;
    return median(v);
}

double maxOf(const QList<Sample>& s, double Sample::*field)
{
    // No time is below 0, so starting there gives the true maximum, and an empty list gives 0.
    double m = 0;
    for (const Sample& x : s)
        m = std::max(m, x.*field);
    return m;
}

// The baseline: a widget that paints one polygon and nothing else, with an offset and a scale
// about its centre.
class PolygonWidget : public QWidget
{
public:
    QPolygonF polygon;
    QPointF offset;
    double scale = 1.0;
    bool antialiased = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The transforms scale about the widget's centre and then shift by offset, mapping p to
        // offset + c + scale·(p − c); at scale 0.8, a point 100 px right of centre is drawn 80 px
        // right of it.
        p.translate(offset + QPointF(width() / 2.0, height() / 2.0));
        p.scale(scale, scale);
        p.translate(-width() / 2.0, -height() / 2.0);
        // Antialiased mode draws with the 1.5-pixel red pen, and the other mode with a red pen of
        // the painter's default width.
        if (antialiased) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::red, 1.5));
        } else {
            p.setPen(Qt::red);
        }
        p.drawPolygon(polygon);
    }
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    // Press and release report the left button as the one that changed, and a move reports none;
    // the left button counts as held except after a release, as a real drag reports it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Prints medians for both sides, our worst wall time and the ratios of our medians to the
// baseline's; each divisor is floored at 0.001 ms, so a zero baseline divides by that instead of
// by zero.
void row(const char* name, const char* baseline, const QList<Sample>& ours, const QList<Sample>& base)
{
    const double ow = medianOf(ours, &Sample::wall), oc = medianOf(ours, &Sample::cpu);
    const double bw = medianOf(base, &Sample::wall), bc = medianOf(base, &Sample::cpu);
    std::printf(
        "| %-24s | %7.2f ms | %7.2f ms | %7.2f ms | %-22s | %7.2f ms | %7.2f ms | %6.2f× | %6.2f× |\n", name,
        ow, oc, maxOf(ours, &Sample::wall), baseline, bw, bc, ow / std::max(bw, 1e-3),
        oc / std::max(bc, 1e-3));
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is made, so the offscreen default has to be set
    // before it, and only where none is given.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The flags are removed first so that corners and repeats stay at positions 0 and 1; remove
    // takes at most what is left, so a trailing --hold with no number removes only itself.
    const bool both = args.removeAll(QStringLiteral("--both")) > 0;
    int hold = 0;
    if (const qsizetype at = args.indexOf(QStringLiteral("--hold")); at >= 0) {
        hold = args.value(at + 1).toInt();
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
    }
    const int corners = args.value(0, QStringLiteral("10000")).toInt();
    // At least three repeats, so each median has several runs behind it.
    const int repeats = std::max(3, args.value(1, QStringLiteral("31")).toInt());

    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    if (!createDatabaseFile(path, DatabaseContent::Template, &error)
        || !openDatabaseFile(path, QLatin1String(MainConnectionName), &error)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return 1;
    }
    // Application 1 is put into the base table before its corners are stored in the 80 system, and
    // under --both a copy shifted east is stored in the 54 system.
    QSqlQuery(mainDb()).exec(
        QStringLiteral("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (1, 1)"));
    if (!ReplaceCoords(CoordSystem::Sys80, 1, ring(corners, 0), {}, mainDb(), &error)
        || (both && !ReplaceCoords(CoordSystem::Sys54, 1, ring(corners, 0.001), {}, mainDb(), &error))) {
        std::fprintf(stderr, "corners: %s\n", qPrintable(error));
        return 1;
    }

    // The opening time covers setting the source, showing, the pending events and one forced
    // repaint, so the first drawing is inside it.
    QElapsedTimer opening;
    opening.start();
    TMine_PreviewPlot_F preview;
    preview.setSource(CoordSystem::Sys80, 1);
    preview.show();
    QCoreApplication::processEvents();
    preview.Image->repaint();
    const double openMs = opening.nsecsElapsed() / 1e6;
    PlotImage* image = preview.Image;
    const QPoint centre(image->width() / 2, image->height() / 2);

    PolygonWidget plain;
    // The baseline polygon takes the preview's own vertices in the screen coordinates of its
    // current view, with all rings of all plots chained into one polygon, so both sides draw the
    // same points at the same size.
    for (const Plot& plot : preview.plots().plots)
        for (const PlotRing& r : plot.rings)
            for (const PlotVertex& v : r.vertices)
                plain.polygon << preview.view().toScreen(v.x, v.y);
    plain.resize(image->size());
    plain.show();
    PolygonWidget smooth;
    smooth.polygon = plain.polygon;
    smooth.antialiased = true;
    smooth.resize(image->size());
    smooth.show();
    QCoreApplication::processEvents();

    // Wheel zoom out and back in about the centre: every corner stays in view.
    const auto wheel = [&](int i) {
        // Odd repeats send one wheel notch (120) up and even ones one notch down, so the zoom goes
        // back and forth about the centre; repaint() draws at once, so each timed step includes
        // the drawing.
        QWheelEvent e(QPointF(centre), image->mapToGlobal(QPointF(centre)), QPoint(),
            QPoint(0, i % 2 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(image, &e);
        image->repaint();
    };
    const auto zoomed = [&](PolygonWidget& w) {
        return [&w](int i) {
            // The baselines alternate between 0.8 and full scale in step with the wheel.
            w.scale = i % 2 ? 1.0 : 0.8;
            w.repaint();
        };
    };
    const QList<Sample> oursZoom = timed(repeats, wheel);
    const QList<Sample> plainZoom = timed(repeats, zoomed(plain));
    const QList<Sample> smoothZoom = timed(repeats, zoomed(smooth));

    // A drag of small steps there and back, one repaint per mouse move.
    const auto step = [](int i) {
        // A triangle wave over 40 steps: k rises from 0 to 19, then falls from 20 back to 1, so
        // the offset reaches (60, 40) px and returns; i = 25 gives k = 15, which is (45, 30).
        const int k = i % 40 < 20 ? i % 40 : 40 - i % 40;
        return QPoint(3 * k, 2 * k);
    };
    const auto panned = [&](PolygonWidget& w) {
        return [&w, &step](int i) {
            w.offset = step(i + 1);
            w.repaint();
        };
    };
    // The press before the timed moves and the release after them keep each timed step to one move
    // and its repaint; the release lands where the last move, step(repeats), left off.
    sendMouse(image, QEvent::MouseButtonPress, centre);
    const QList<Sample> oursPan = timed(repeats, [&](int i) {
        sendMouse(image, QEvent::MouseMove, centre + step(i + 1));
        image->repaint();
    });
    sendMouse(image, QEvent::MouseButtonRelease, centre + step(repeats));
    const QList<Sample> plainPan = timed(repeats, panned(plain));
    const QList<Sample> smoothPan = timed(repeats, panned(smooth));

    std::printf(
        "preview of one ring of %d corners%s, %dx%d pixels, %d repeats; opening %.0f ms (read, check, first "
        "drawing)\n\n",
        corners, both ? " (in both systems)" : "", image->width(), image->height(), repeats, openMs);
    {
        // The thinning is worked out on a copy of the view reset to the whole drawing, leaving the
        // preview's own view as it was; only the first ring of the first plot is counted.
        PlotView whole = preview.view();
        whole.reset();
        CornerThinning thinning;
        thinning.update(preview.plots(), whole, QFontMetrics(plotLabelFont(image->font()), image));
        int markers = 0, labels = 0;
        for (int k = 0; k < preview.plots().plots[0].rings[0].vertices.size(); ++k) {
            markers += thinning.hasMarker(0, 0, k);
            labels += thinning.hasLabel(0, 0, k);
        }
        QPainterPath crowded;
        // The edges are built over the whole view's rectangle, with the crowded part collected in
        // a path of its own.
        const QPainterPath edges
            = ringEdgesPath(preview.plots(), whole, QRectF(QPointF(), QSizeF(whole.size())), &crowded);
        std::printf("at the whole drawing: %d corners marked, %d numbered; outline of %d + %d (crowded) path "
                    "elements\n\n",
            markers, labels, int(edges.elementCount()), int(crowded.elementCount()));
    }
    std::printf(
        "| measure | ours wall | ours CPU | ours max wall | baseline | baseline wall | baseline CPU | wall "
        "ratio | CPU ratio |\n|---|---|---|---|---|---|---|---|---|\n");
    row("redraw on wheel zoom", "polygon, defaults", oursZoom, plainZoom);
    row("redraw on wheel zoom", "polygon, antialiased", oursZoom, smoothZoom);
    row("pan drag, per move", "polygon, defaults", oursPan, plainPan);
    row("pan drag, per move", "polygon, antialiased", oursPan, smoothPan);
    std::fflush(stdout);
    // With --hold, the baselines are hidden, the preview's Tbn_OldBmp button is clicked, and the
    // event loop runs until the single-shot timer quits it after hold seconds.
    if (hold > 0) {
        plain.hide();
        smooth.hide();
        preview.Tbn_OldBmp->click();
        preview.raise();
        QTimer::singleShot(hold * 1000, &app, &QCoreApplication::quit);
        return app.exec();
    }
    return 0;
}
