// Draws every picture of the program's resource set into the directory given as the only argument.
// Small pictures are painted at four times their size and scaled down, which keeps thin strokes and
// small letters smooth. Run through the quarvel_images target; the results are committed.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <QtMath>

#include <cmath>
#include <functional>

namespace {

using Painting = std::function<void(QPainter &, const QRectF &)>;

// One entry of the picture set. name is the file name written under the output directory and size
// is the final size in pixels. paint draws into a rectangle of that size in its own units,
// whatever scale render applies to the canvas.
struct Picture
{
    const char *name;
    QSize size;
    Painting paint;
    // QImageWriter is given this format, so the file's contents follow it and not the name's
    // extension; only the icon entry sets another one.
    const char *format = "PNG";
};

// The house colours.
const QColor navy(0x1d, 0x35, 0x57);
const QColor ocean(0x1f, 0x6f, 0x8b);
const QColor sky(0x4a, 0x90, 0xd9);
const QColor orange(0xf0, 0x8a, 0x24);
const QColor green(0x3f, 0xa3, 0x4d);
const QColor red(0xd9, 0x3b, 0x30);
const QColor amber(0xf2, 0xa9, 0x1e);
const QColor grey(0x9a, 0xa3, 0xad);
const QColor ink(0x33, 0x3d, 0x47);
const QColor paper(0xfb, 0xfc, 0xfe);
// gold, silver and bronze fill the medals and also the three bars of the grade picture.
const QColor gold(0xf2, 0xc2, 0x30);
const QColor silver(0xc3, 0xca, 0xd3);
const QColor bronze(0xc8, 0x79, 0x3c);

// setPixelSize takes whole pixels, so sizes derived from a width are rounded: a 48-wide medal asks
// for 48 × 0.36 = 17.28 and gets 17. The scale render puts on the painter then enlarges the text
// with everything else.
QFont latinFont(qreal pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qRound(pixels));
    f.setBold(bold);
    return f;
}

// Unlike latinFont it takes whole pixels directly and defaults to regular weight; its callers pass
// fixed sizes.
QFont chineseFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Round caps and joins keep the ends and corners of short strokes, such as checks, crosses and
// axes, soft rather than square.
QPen roundPen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    // Runs from r's top edge to its bottom edge, so the colour depends only on height; a shape
    // smaller than r picks up just the stretch of the gradient it covers.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A glossy disc: darker rim, lit from the top left, with a soft highlight.
void disc(QPainter &p, const QRectF &r, const QColor &base)
{
    // The gradient's centre sits 18% of the width left of and 22% of the height above the disc's
    // centre, so the lightened stop lies toward the top left while the darkened stop reaches the
    // rim on the far side.
    QRadialGradient body(r.center() - QPointF(r.width() * 0.18, r.height() * 0.22), r.width() * 0.75);
    body.setColorAt(0, base.lighter(135));
    body.setColorAt(0.6, base);
    body.setColorAt(1, base.darker(135));
    // The rim scales with the disc at width / 22: about 1.8 units for the 39-wide welcome button.
    p.setPen(QPen(base.darker(170), r.width() / 22.0));
    p.setBrush(body);
    p.drawEllipse(r);

    // The highlight spans the middle 64% of the width (an 18% margin on each side) and runs from
    // 7% to 49% of the height, fading from translucent white at its top to nothing at its bottom.
    QRectF gloss(r.left() + r.width() * 0.18, r.top() + r.height() * 0.07, r.width() * 0.64,
                 r.height() * 0.42);
    QLinearGradient shine = vertical(gloss, QColor(255, 255, 255, 150), QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(gloss);
}

void centredText(QPainter &p, const QRectF &r, const QString &text, const QFont &font,
                 const QColor &colour, bool shadow = false)
{
    p.setFont(font);
    // The shadow is drawn first so the text covers it; its downward shift grows with the box,
    // height / 40 + 0.5, about 1.5 units for a 39-high box.
    if (shadow) {
        p.setPen(QColor(0, 0, 0, 90));
        p.drawText(r.translated(0, r.height() / 40.0 + 0.5), Qt::AlignCenter, text);
    }
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// A round welcome button. The picture is 48 x 46 and tiles inside its 52 x 50 button, so the disc
// keeps clear of the first four columns and rows: the repeated strips then stay transparent.
Painting welcomeButton(const QColor &base, const QString &label)
{
    // The rectangle argument is ignored: the disc is placed at fixed coordinates, so the painting
    // fits only the 48 x 46 picture.
    return [base, label](QPainter &p, const QRectF &) {
        const QRectF r(4.5, 4, 39, 39);
        p.setPen(Qt::NoPen);
        // A translucent black ellipse 1.5 units lower, drawn before the disc, shows only below it
        // as a drop shadow.
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(r.translated(0, 1.5));
        disc(p, r, base);
        // Labels longer than three characters get the smaller font: "NEW" is set at 10 pixels,
        // "OPEN" and "EXIT" at 9.
        centredText(p, r, label, latinFont(label.size() > 3 ? 9 : 10), Qt::white, true);
    };
}

void checkMark(QPainter &p, const QRectF &r, const QColor &c, qreal width)
{
    // The three points are fractions of r, so the same check fits any box, from the status icons'
    // disc to the emblem's badge.
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
    path.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.72);
    path.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.30);
    p.setPen(roundPen(c, width));
    // drawPath fills an open path as if it were closed, so without clearing the brush a filled
    // wedge would show under the check; the disc drawn just before leaves its brush set.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void cross(QPainter &p, const QRectF &r, const QColor &c, qreal width)
{
    // Insetting 30% from every side leaves each diagonal within the middle 40% of r: for the
    // 21-unit disc of the delete picture the box is 8.4 units square.
    const QRectF in = r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
    p.setPen(roundPen(c, width));
    p.drawLine(in.topLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomLeft());
}

void plus(QPainter &p, const QPointF &centre, qreal radius, const QColor &c)
{
    // The rim is a sixth of the radius, and the white arms reach half the radius each way at a
    // stroke of radius / 2.6: for radius 6.5, a rim of about 1.1 and arms 3.25 long and 2.5 wide.
    p.setPen(QPen(c.darker(140), radius / 6.0));
    p.setBrush(c);
    p.drawEllipse(centre, radius, radius);
    p.setPen(roundPen(Qt::white, radius / 2.6));
    p.drawLine(centre - QPointF(radius * 0.5, 0), centre + QPointF(radius * 0.5, 0));
    p.drawLine(centre - QPointF(0, radius * 0.5), centre + QPointF(0, radius * 0.5));
}

// A sheet of paper with a folded corner and, if wanted, lines of text.
void document(QPainter &p, const QRectF &r, bool lines, const QColor &lineColour = grey)
{
    // The fold takes 30% of the width off the top right and the stroke is width / 18, so a 20-wide
    // sheet gets a 6-unit fold and a stroke of about 1.1.
    const qreal fold = r.width() * 0.3;
    const qreal stroke = r.width() / 18.0;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(vertical(r, paper, QColor(0xe4, 0xe9, 0xf0)));
    p.drawPath(sheet);

    // The flap is an open path of two edges; filling closes it, so it shows as a shaded triangle
    // in the cut corner with an outline on its inner two sides only.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xc9, 0xd2, 0xdd));
    p.drawPath(corner);

    // Sheets without lines stop here, leaving the face free for what the caller draws on top.
    if (!lines)
        return;
    p.setPen(roundPen(lineColour, stroke));
    const qreal left = r.left() + r.width() * 0.2;
    // Four lines at 40, 54, 68 and 82% of the height start 20% in from the left; the last ends 45%
    // short of the right instead of 20%.
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + r.height() * (0.4 + 0.14 * i);
        const qreal right = r.right() - r.width() * (i == 3 ? 0.45 : 0.2);
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

void person(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(QPen(c.darker(150), r.width() / 24.0));
    // Head and body share one brush built over r's full height, so the shading runs on from the
    // head into the body.
    p.setBrush(vertical(r, c.lighter(125), c));
    // The head is a circle 42% of the width across, centred and touching r's top.
    const qreal head = r.width() * 0.42;
    p.drawEllipse(QRectF(r.center().x() - head / 2, r.top(), head, head));
    QPainterPath body;
    // The shoulders' rectangle starts at half height and is 0.9 of the height tall, so it reaches
    // below r. Only its upper half is used: the arc starts at its left point (180 degrees) and
    // sweeps -180 over the top to the right, then the path drops to r's bottom and closes along
    // it.
    const QRectF shoulders(r.left() + r.width() * 0.08, r.top() + r.height() * 0.5, r.width() * 0.84,
                           r.height() * 0.9);
    body.moveTo(shoulders.left(), r.bottom());
    body.arcTo(shoulders, 180, -180);
    body.lineTo(shoulders.right(), r.bottom());
    body.closeSubpath();
    p.drawPath(body);
}

void magnifier(QPainter &p, const QRectF &r)
{
    const QRectF lens(r.left() + r.width() * 0.08, r.top() + r.height() * 0.08, r.width() * 0.58,
                      r.height() * 0.58);
    // The handle is drawn first so the lens covers its inner end. It starts 0.36 of the lens size
    // beyond the lens centre toward the lower right and ends 10% inside r's bottom-right corner.
    p.setPen(roundPen(ink, r.width() * 0.13));
    p.drawLine(lens.center() + QPointF(lens.width() * 0.36, lens.height() * 0.36),
               QPointF(r.right() - r.width() * 0.1, r.bottom() - r.height() * 0.1));
    p.setPen(QPen(navy, r.width() * 0.09));
    // The glass is lit from its upper left, with the gradient's radius as wide as the lens.
    QRadialGradient glass(lens.center() - QPointF(lens.width() * 0.15, lens.height() * 0.15), lens.width());
    glass.setColorAt(0, QColor(0xe8, 0xf4, 0xff));
    glass.setColorAt(1, QColor(0x8f, 0xc3, 0xf0));
    p.setBrush(glass);
    p.drawEllipse(lens);
}

void floppy(QPainter &p, const QRectF &r, const QColor &c)
{
    // Every measure is a fraction of the width, so the shape assumes a roughly square r; the
    // top-right corner is cut by 18%.
    const qreal s = r.width();
    QPainterPath body;
    body.moveTo(r.topLeft());
    body.lineTo(r.right() - s * 0.18, r.top());
    body.lineTo(r.right(), r.top() + s * 0.18);
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();
    p.setPen(QPen(c.darker(160), s / 16.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(vertical(r, c.lighter(120), c.darker(110)));
    p.drawPath(body);
    // On the body come, in order, a light shutter across the top, a darker slot inside it, and a
    // rounded label with two ruled lines in the lower part.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xee, 0xf5));
    p.drawRect(QRectF(r.left() + s * 0.22, r.top() + s * 0.06, s * 0.5, s * 0.3));
    p.setBrush(c.darker(140));
    p.drawRect(QRectF(r.left() + s * 0.52, r.top() + s * 0.1, s * 0.12, s * 0.22));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(r.left() + s * 0.15, r.top() + s * 0.52, s * 0.7, s * 0.4), s * 0.05,
                      s * 0.05);
    p.setPen(roundPen(grey, s / 18.0));
    p.drawLine(QPointF(r.left() + s * 0.25, r.top() + s * 0.66), QPointF(r.right() - s * 0.25, r.top() + s * 0.66));
    p.drawLine(QPointF(r.left() + s * 0.25, r.top() + s * 0.79), QPointF(r.right() - s * 0.25, r.top() + s * 0.79));
}

void pencil(QPainter &p, const QPointF &tip, qreal length)
{
    // save and restore bracket the translate and rotate, so the painter comes back to the caller
    // unchanged.
    p.save();
    p.translate(tip);
    // With the origin at the tip and a turn of -45 degrees, the positive x axis points up and to
    // the right, and the shaft runs that way: a tip at (11, 22) with length 14 puts the far end
    // near (20.9, 12.1).
    p.rotate(-45);
    // The shaft is 26% as wide as it is long, and the sharpened cone takes 0.9 of that width along
    // the axis.
    const qreal w = length * 0.26;
    QPainterPath shaft;
    shaft.moveTo(0, 0);
    shaft.lineTo(w * 0.9, -w / 2);
    shaft.lineTo(length, -w / 2);
    shaft.lineTo(length, w / 2);
    shaft.lineTo(w * 0.9, w / 2);
    shaft.closeSubpath();
    p.setPen(QPen(ink, length / 14.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(amber);
    p.drawPath(shaft);
    p.setBrush(QColor(0xf5, 0xde, 0xb3));
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(w * 0.9, -w / 2);
    wood.lineTo(w * 0.9, w / 2);
    wood.closeSubpath();
    // The cone is painted again in wood colour over the shaft's point, and the band at the far
    // end, 0.7 of the width long, is painted last.
    p.drawPath(wood);
    p.setBrush(QColor(0xe9, 0x8a, 0x9a));
    p.drawRect(QRectF(length - w * 0.7, -w / 2, w * 0.7, w));
    p.restore();
}

void folder(QPainter &p, const QRectF &r, const QColor &c)
{
    const qreal s = r.width();
    QPainterPath back;
    // The back panel carries the tab: its top is 12% down for the first 36% of the width, then
    // slopes to 24% by 46% and runs on to the right.
    back.moveTo(r.left(), r.top() + s * 0.12);
    back.lineTo(r.left() + s * 0.36, r.top() + s * 0.12);
    back.lineTo(r.left() + s * 0.46, r.top() + s * 0.24);
    back.lineTo(r.right(), r.top() + s * 0.24);
    back.lineTo(r.bottomRight());
    back.lineTo(r.bottomLeft());
    back.closeSubpath();
    p.setPen(QPen(c.darker(170), s / 18.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(c.darker(115));
    p.drawPath(back);
    p.setBrush(vertical(r, c.lighter(125), c));
    // The front panel, from 36% down to r's bottom, covers the back's lower part, so only the tab
    // and a strip of the back show above it.
    p.drawRect(QRectF(r.left(), r.top() + s * 0.36, s, r.height() - s * 0.36));
}

// A day of the contest: a calendar sheet with its number.
void calendar(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(QPen(ink, s / 18.0));
    p.setBrush(paper);
    p.drawRoundedRect(r, s * 0.1, s * 0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    // The red header is inset by s / 36, half the border's s / 18 stroke, so it stops at the
    // border's inner edge; it is 28% of the width tall.
    p.drawRect(QRectF(r.left() + s / 36.0, r.top() + s / 36.0, s - s / 18.0, s * 0.28));
    // The number is centred in the part of r below the header, at half the width in pixels.
    centredText(p, r.adjusted(0, s * 0.28, 0, 0), QStringLiteral("1"), latinFont(s * 0.5), ink);
}

void barChart(QPainter &p, const QRectF &r, const QList<QColor> &colours)
{
    const qreal s = r.width();
    // Bar heights as fractions of 85% of r's height, reused in turn when there are more than four
    // colours.
    const qreal heights[] = {0.45, 0.8, 0.6, 0.95};
    const int n = colours.size();
    // The bars share 80% of the width, starting 10% in; each gets an equal slot and fills its
    // middle 76%. For the grade picture, r is 28 wide with three colours: slots of about 7.47 and
    // bars about 5.7 wide.
    const qreal bar = s * 0.8 / n;
    for (int i = 0; i < n; ++i) {
        const qreal h = r.height() * 0.85 * heights[i % 4];
        const QRectF b(r.left() + s * 0.1 + i * bar + bar * 0.12, r.bottom() - s * 0.08 - h, bar * 0.76, h);
        p.setPen(QPen(colours[i].darker(150), s / 40.0));
        p.setBrush(vertical(b, colours[i].lighter(120), colours[i]));
        p.drawRect(b);
    }
    // The axis is drawn last so it overlaps the bars' feet, 8% above r's bottom where they stand.
    p.setPen(roundPen(ink, s / 16.0));
    p.drawLine(QPointF(r.left() + s * 0.06, r.bottom() - s * 0.08), QPointF(r.right() - s * 0.04, r.bottom() - s * 0.08));
}

void pieChart(QPainter &p, const QRectF &r)
{
    const QRectF c = r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08, -r.height() * 0.08);
    const QColor colours[] = {sky, orange, green};
    // drawPie takes sixteenths of a degree, hence the * 16. Starting at 90 (the top) and turning
    // counter-clockwise, the spans add up to 170 + 110 + 80 = 360, so the slices close the circle.
    const int spans[] = {170, 110, 80};
    int start = 90;
    // The white pen draws a thin gap between neighbouring slices.
    p.setPen(QPen(Qt::white, r.width() / 24.0));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        p.drawPie(c, start * 16, spans[i] * 16);
        start += spans[i];
    }
}

void gear(QPainter &p, const QRectF &r, const QColor &c)
{
    const QPointF m = r.center();
    const qreal outer = r.width() * 0.48, inner = r.width() * 0.36;
    QPainterPath teeth;
    // Four vertices per tooth, 32 in all: i % 4 of 0 and 1 lie on the outer radius (48% of the
    // width), 2 and 3 on the inner (36%), giving 8 flat-topped teeth.
    const int n = 8;
    for (int i = 0; i < n * 4; ++i) {
        // The half-step offset centres the first tooth on angle zero, the gear's right side.
        const qreal angle = (i - 0.5) * 2 * M_PI / (n * 4);
        const qreal radius = (i % 4 < 2) ? outer : inner;
        const QPointF pt(m.x() + radius * std::cos(angle), m.y() + radius * std::sin(angle));
        if (i == 0)
            teeth.moveTo(pt);
        else
            teeth.lineTo(pt);
    }
    teeth.closeSubpath();
    // The hole is a second subpath; with the odd-even rule the area inside both is left unpainted.
    teeth.addEllipse(m, r.width() * 0.14, r.width() * 0.14);
    teeth.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(c.darker(160), r.width() / 24.0));
    p.setBrush(vertical(r, c.lighter(130), c));
    p.drawPath(teeth);
}

// A curved arrow; mirrored it reads as redo.
void curvedArrow(QPainter &p, const QRectF &r, bool mirrored)
{
    p.save();
    // Translating by twice the centre's x and scaling x by -1 maps each x to 2·cx − x, a
    // reflection about the vertical line through r's centre, so the same path is drawn mirrored in
    // place.
    if (mirrored) {
        p.translate(r.center().x() * 2, 0);
        p.scale(-1, 1);
    }
    const qreal s = r.width();
    QPainterPath arc;
    // The arc starts at the upper left, curves over the top and ends low on the right; the head is
    // drawn at its start.
    arc.moveTo(r.left() + s * 0.25, r.top() + s * 0.4);
    arc.cubicTo(QPointF(r.left() + s * 0.55, r.top() + s * 0.1), QPointF(r.right() - s * 0.02, r.top() + s * 0.45),
                QPointF(r.right() - s * 0.2, r.bottom() - s * 0.12));
    p.setPen(roundPen(navy, s * 0.12));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPolygonF head;
    head << QPointF(r.left() + s * 0.05, r.top() + s * 0.42) << QPointF(r.left() + s * 0.42, r.top() + s * 0.2)
         << QPointF(r.left() + s * 0.4, r.top() + s * 0.62);
    p.setPen(QPen(navy, s / 20.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(navy);
    p.drawPolygon(head);
    p.restore();
}

void scissors(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(roundPen(QColor(0x70, 0x7a, 0x85), s * 0.09));
    // The two blades cross at the middle and end where the red rings begin; the rings are drawn
    // last so they lie over the blades' ends.
    p.drawLine(QPointF(r.left() + s * 0.3, r.top() + s * 0.05), QPointF(r.left() + s * 0.62, r.top() + s * 0.62));
    p.drawLine(QPointF(r.right() - s * 0.3, r.top() + s * 0.05), QPointF(r.right() - s * 0.62, r.top() + s * 0.62));
    p.setPen(QPen(red, s * 0.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(r.left() + s * 0.06, r.bottom() - s * 0.4, s * 0.34, s * 0.34));
    p.drawEllipse(QRectF(r.right() - s * 0.4, r.bottom() - s * 0.4, s * 0.34, s * 0.34));
}

void clipboard(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    // The board is inset 10% at the sides and 8% at the top, the sheet sits on it, and the silver
    // clip, drawn last, overlaps the board's top edge.
    p.setPen(QPen(bronze.darker(150), s / 18.0));
    p.setBrush(vertical(r, bronze.lighter(120), bronze));
    p.drawRoundedRect(r.adjusted(s * 0.1, s * 0.08, -s * 0.1, 0), s * 0.08, s * 0.08);
    document(p, r.adjusted(s * 0.22, s * 0.24, -s * 0.22, -s * 0.1), true);
    p.setPen(QPen(ink, s / 18.0));
    p.setBrush(silver);
    p.drawRoundedRect(QRectF(r.left() + s * 0.32, r.top(), s * 0.36, s * 0.18), s * 0.05, s * 0.05);
}

void printer(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    // The sheet comes first so the body, drawn over it, hides its lower part and it seems to rise
    // out of the top; a second sheet below the body and a small green dot on its right follow.
    document(p, QRectF(r.left() + s * 0.24, r.top() + s * 0.04, s * 0.52, s * 0.4), false);
    p.setPen(QPen(ink, s / 18.0));
    p.setBrush(vertical(r, QColor(0xb8, 0xc0, 0xca), QColor(0x6e, 0x78, 0x84)));
    p.drawRoundedRect(QRectF(r.left() + s * 0.04, r.top() + s * 0.38, s * 0.92, s * 0.4), s * 0.08, s * 0.08);
    p.setBrush(paper);
    p.drawRect(QRectF(r.left() + s * 0.24, r.top() + s * 0.66, s * 0.52, s * 0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(r.right() - s * 0.18, r.top() + s * 0.5), s * 0.05, s * 0.05);
}

// A medal on a ribbon, with its rank on the face.
Painting medal(const QColor &metal, const QString &rank)
{
    return [metal, rank](QPainter &p, const QRectF &r) {
        const qreal s = r.width();
        const QColor ribbonLeft(0x2f, 0x5f, 0xb3), ribbonRight(0xd2, 0x3a, 0x3a);
        p.setPen(Qt::NoPen);
        QPolygonF left, right;
        // The two ribbon strips run from the top down to 46% of the width, slanting toward the
        // centre; the face, drawn after them from 32% down, covers their lower ends.
        left << QPointF(r.left() + s * 0.18, r.top()) << QPointF(r.left() + s * 0.42, r.top())
             << QPointF(r.left() + s * 0.56, r.top() + s * 0.46) << QPointF(r.left() + s * 0.34, r.top() + s * 0.46);
        right << QPointF(r.right() - s * 0.18, r.top()) << QPointF(r.right() - s * 0.42, r.top())
              << QPointF(r.right() - s * 0.56, r.top() + s * 0.46) << QPointF(r.right() - s * 0.34, r.top() + s * 0.46);
        p.setBrush(ribbonLeft);
        p.drawPolygon(left);
        p.setBrush(ribbonRight);
        p.drawPolygon(right);

        const QRectF face(r.left() + s * 0.17, r.top() + s * 0.32, s * 0.66, s * 0.66);
        disc(p, face, metal);
        p.setPen(QPen(metal.darker(125), s / 30.0));
        p.setBrush(Qt::NoBrush);
        // The inner ring sits 8% of the width inside the face's edge.
        p.drawEllipse(face.adjusted(s * 0.08, s * 0.08, -s * 0.08, -s * 0.08));
        // The rank is set at 36% of the width: the 24-pixel medals ask for 8.64 and get 9 pixels.
        centredText(p, face, rank, latinFont(s * 0.36), metal.darker(190));
    };
}

// The program's emblem: a judged sheet of code with a green check.
void emblem(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    // The tile is inset 3% on each side and rounded by 20% of the width.
    const QRectF tile = r.adjusted(s * 0.03, s * 0.03, -s * 0.03, -s * 0.03);
    QLinearGradient bg(tile.topLeft(), tile.bottomRight());
    bg.setColorAt(0, QColor(0x2b, 0x58, 0x8f));
    bg.setColorAt(1, QColor(0x1a, 0x8a, 0x8a));
    p.setPen(QPen(navy.darker(130), s / 64.0));
    p.setBrush(bg);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);

    const QRectF sheet(r.left() + s * 0.22, r.top() + s * 0.16, s * 0.46, s * 0.6);
    document(p, sheet, false);
    p.setFont(latinFont(s * 0.13));
    p.setPen(sky.darker(130));
    // The code mark sits at the sheet's upper left; three lines follow from 33% down at 8% steps,
    // the third ending shorter.
    p.drawText(sheet.adjusted(s * 0.05, s * 0.1, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("</>"));
    p.setPen(roundPen(grey, s * 0.028));
    for (int i = 0; i < 3; ++i) {
        const qreal y = sheet.top() + s * (0.33 + 0.08 * i);
        p.drawLine(QPointF(sheet.left() + s * 0.07, y), QPointF(sheet.right() - s * (i == 2 ? 0.2 : 0.08), y));
    }

    // The badge, 36% of the width, covers the sheet's lower right, with a shadow 1.5% lower drawn
    // first; the check's stroke scales too, 12.8 units at the 256-pixel icon.
    const QRectF badge(r.left() + s * 0.5, r.top() + s * 0.5, s * 0.36, s * 0.36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(badge.translated(0, s * 0.015));
    disc(p, badge, green);
    checkMark(p, badge, Qt::white, s * 0.05);
}

void statusIcon(QPainter &p, const QRectF &r, const QColor &c, const std::function<void(const QRectF &)> &mark)
{
    // The disc is inset 0.6 so its rim stays inside the 15 or 16-unit picture; mark then draws on
    // that same rectangle.
    const QRectF d = r.adjusted(0.6, 0.6, -0.6, -0.6);
    disc(p, d, c);
    mark(d);
}

// Faint squared paper behind the large pictures.
void grid(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setPen(QPen(colour, 1));
    // Lines start at 0 whatever r's left and top, so the grid matches r only at the origin, which
    // is where render places it. Lines are 28 apart and offset 0.5, so at scale 1 each 1-wide line
    // covers a single pixel row or column.
    for (int x = 0; x < r.width(); x += 28)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, r.height()));
    for (int y = 0; y < r.height(); y += 28)
        p.drawLine(QPointF(0, y + 0.5), QPointF(r.width(), y + 0.5));
}

void welcome(QPainter &p, const QRectF &r)
{
    // The page shows the top-left 760 x 550 of the picture; everything that matters lies there.
    const QRectF page(0, 0, 760, 550);
    // The gradient ends at the page's corner rather than r's, so its whole range shows within the
    // 760 x 550 part; beyond that the end colour repeats under the default pad spread.
    QLinearGradient bg(r.topLeft(), page.bottomRight());
    bg.setColorAt(0, QColor(0x12, 0x25, 0x45));
    bg.setColorAt(0.55, QColor(0x1b, 0x4a, 0x74));
    bg.setColorAt(1, QColor(0x1c, 0x73, 0x86));
    p.fillRect(r, bg);

    grid(p, r, QColor(255, 255, 255, 14));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 16));
    // The translucent circles sit partly beyond the page's edges, so only arcs of them show.
    p.drawEllipse(QPointF(690, 60), 170, 170);
    p.drawEllipse(QPointF(60, 520), 140, 140);
    p.setBrush(QColor(240, 138, 36, 22));
    p.drawEllipse(QPointF(720, 470), 90, 90);

    // A faint listing behind the title, what the system reads all day.
    QFont code(QStringLiteral("DejaVu Sans Mono"));
    code.setPixelSize(13);
    p.setFont(code);
    p.setPen(QColor(190, 220, 255, 45));
    const QStringList listing = {
        "#include <stdio.h>", "int main(void)", "{", "    int a, b;", "    scanf(\"%d %d\", &a, &b);",
        "    printf(\"%d\\n\", a + b);", "    return 0;", "}"};
    for (int i = 0; i < listing.size(); ++i)
        p.drawText(QPointF(36, 70 + 19 * i), listing[i]);
    const QStringList verdicts = {"test 1   AC   10", "test 2   AC   10", "test 3   WA    0",
                                  "test 4   AC   10", "total          30"};
    for (int i = 0; i < verdicts.size(); ++i)
        p.drawText(QPointF(590, 300 + 19 * i), verdicts[i]);

    // At x 332 and 96 wide, the emblem's centre is 380, the middle of the 760-wide page, like the
    // title boxes spanning the page width.
    emblem(p, QRectF(332, 52, 96, 96));

    const QRectF titleBox(0, 160, page.width(), 70);
    centredText(p, titleBox, QStringLiteral("考试评测系统"), chineseFont(54, true), Qt::white, true);
    QFont latin = latinFont(30);
    latin.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    centredText(p, QRectF(0, 232, page.width(), 42), QStringLiteral("Zentrik"), latin, QColor(0xff, 0xc8, 0x7a));

    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // The divider runs from 250 to 510, centred on 380, at a half-pixel y so its 1-wide line fills
    // a single pixel row.
    p.drawLine(QPointF(250, 290.5), QPointF(510, 290.5));
    centredText(p, QRectF(0, 300, page.width(), 30), QStringLiteral("程序设计竞赛  ·  编译评测  ·  成绩统计"),
                chineseFont(18), QColor(0xd4, 0xe6, 0xf7));

    // The tray behind the three round buttons of the page (at x 268, 354 and 440, y 420).
    const QRectF tray(218, 404, 324, 112);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.setBrush(QColor(255, 255, 255, 22));
    // The tray runs from 218 to 542, so its centre is 380, the centre of the middle button at 354
    // in a 52-wide button.
    p.drawRoundedRect(tray, 18, 18);
    const QStringList captions = {QStringLiteral("新建比赛"), QStringLiteral("打开比赛"), QStringLiteral("退出")};
    // Each caption box is 92 wide and starts 20 left of its button's x, so its centre is x + 26,
    // the middle of the 52-wide button: 268 + 86 + 26 = 380 for the second. The boxes sit at y
    // 476, below the buttons.
    for (int i = 0; i < captions.size(); ++i)
        centredText(p, QRectF(268 + 86 * i - 20, 476, 92, 24), captions[i], chineseFont(14),
                    QColor(0xe8, 0xf1, 0xfa));
}

void background(QPainter &p, const QRectF &r)
{
    QLinearGradient bg(r.topLeft(), r.bottomRight());
    bg.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
    bg.setColorAt(1, QColor(0xdd, 0xe6, 0xf0));
    p.fillRect(r, bg);
    grid(p, r, QColor(0x1d, 0x35, 0x57, 12));
}

QList<Picture> pictures()
{
    // Shrinks a rectangle by the same amount on every side; only the entries that capture it use
    // it.
    const auto inset = [](const QRectF &r, qreal by) { return r.adjusted(by, by, -by, -by); };
    // main writes the entries in this order, each under its name as it stands, so the names
    // without an extension get none on disk.
    return {
        {"addexam.png", {32, 32}, [](QPainter &p, const QRectF &) {
             document(p, QRectF(5, 2, 20, 26), true);
             plus(p, QPointF(24, 24), 6.5, green);
         }},
        {"addtask.png", {32, 32}, [](QPainter &p, const QRectF &) {
             document(p, QRectF(5, 2, 20, 26), true, sky);
             plus(p, QPointF(24, 24), 6.5, orange);
         }},
        {"bakground.png", {760, 550}, background},
        {"brown.png", {48, 48}, medal(bronze, "3")},
        {"brown2.png", {24, 24}, medal(bronze, "3")},
        {"bt1.png", {48, 46}, welcomeButton(orange, "NEW")},
        {"bt2.png", {48, 46}, welcomeButton(green, "OPEN")},
        {"bt3.png", {48, 46}, welcomeButton(red, "EXIT")},
        {"default.png", {32, 32}, [](QPainter &p, const QRectF &) {
             document(p, QRectF(6, 3, 20, 26), false);
             centredText(p, QRectF(6, 9, 20, 20), "?", latinFont(13), grey);
         }},
        {"del.png", {24, 24}, [inset](QPainter &p, const QRectF &r) {
             disc(p, inset(r, 1.5), red);
             cross(p, inset(r, 1.5), Qt::white, 2.6);
         }},
        {"editcut", {22, 22}, [inset](QPainter &p, const QRectF &r) { scissors(p, inset(r, 1)); }},
        {"editpaste", {22, 22}, [inset](QPainter &p, const QRectF &r) { clipboard(p, inset(r, 1)); }},
        {"failed.png", {16, 16}, [](QPainter &p, const QRectF &r) {
             // The mark lambda captures the painter by reference; statusIcon calls it at once,
             // while p is still alive.
             statusIcon(p, r, red, [&p](const QRectF &d) { cross(p, d, Qt::white, 2.2); });
         }},
        {"filenew", {22, 22}, [](QPainter &p, const QRectF &) { document(p, QRectF(4, 1.5, 14, 19), false); }},
        {"find.png", {35, 35}, [inset](QPainter &p, const QRectF &r) { magnifier(p, inset(r, 3)); }},
        {"gold.png", {48, 48}, medal(gold, "1")},
        {"gold2.png", {24, 24}, medal(gold, "1")},
        {"grade.png", {32, 32}, [inset](QPainter &p, const QRectF &r) {
             barChart(p, inset(r, 2), {bronze, gold, silver});
         }},
        {"icon.ico", {256, 256}, emblem, "ICO"},
        {"middle.png", {15, 15}, [](QPainter &p, const QRectF &r) {
             // Being judged: an amber dial whose hand has gone part of the way round.
             statusIcon(p, r, amber, [&p](const QRectF &d) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(QColor(255, 255, 255, 230));
                 // The slice starts at the top (90 degrees) and sweeps 240 degrees clockwise
                 // (negative), covering two thirds of the dial inside a 2.6 inset.
                 p.drawPie(d.adjusted(2.6, 2.6, -2.6, -2.6), 90 * 16, -240 * 16);
             });
         }},
        {"player.png", {36, 36}, [inset](QPainter &p, const QRectF &r) { person(p, inset(r, 3), sky); }},
        {"print", {22, 22}, [inset](QPainter &p, const QRectF &r) { printer(p, inset(r, 1)); }},
        {"redo", {22, 22}, [inset](QPainter &p, const QRectF &r) { curvedArrow(p, inset(r, 1.5), true); }},
        {"searchfind", {22, 22}, [inset](QPainter &p, const QRectF &r) { magnifier(p, inset(r, 1.5)); }},
        {"silver.png", {48, 48}, medal(silver, "2")},
        {"silver2.png", {24, 24}, medal(silver, "2")},
        {"succeed.png", {16, 16}, [](QPainter &p, const QRectF &r) {
             statusIcon(p, r, green, [&p](const QRectF &d) { checkMark(p, d, Qt::white, 2.2); });
         }},
        {"tab1.png", {24, 24}, [inset](QPainter &p, const QRectF &r) { gear(p, inset(r, 1.5), sky); }},
        {"tab3.png", {24, 24}, [inset](QPainter &p, const QRectF &r) {
             disc(p, inset(r, 1.5), green);
             QPolygonF play;
             // Fixed coordinates in the 24-unit picture: the triangle points right, tip at x 17.5,
             // centred on y 12.
             play << QPointF(9.5, 7) << QPointF(17.5, 12) << QPointF(9.5, 17);
             p.setPen(roundPen(Qt::white, 1.2));
             p.setBrush(Qt::white);
             p.drawPolygon(play);
         }},
        {"tab4.png", {24, 24}, [inset](QPainter &p, const QRectF &r) {
             barChart(p, inset(r, 1.5), {sky, orange, green, red});
         }},
        {"tab41.png", {24, 24}, [inset](QPainter &p, const QRectF &r) { pieChart(p, inset(r, 1)); }},
        {"task.png", {24, 24}, [](QPainter &p, const QRectF &) { document(p, QRectF(4, 2, 16, 20), true, sky); }},
        {"team.png", {32, 32}, [](QPainter &p, const QRectF &) {
             person(p, QRectF(1, 5, 14, 18), silver);
             person(p, QRectF(17, 5, 14, 18), silver);
             // The larger sky figure is drawn last and lower, so it stands in front of the two
             // silver ones.
             person(p, QRectF(8, 9, 16, 21), sky);
         }},
        {"total.png", {32, 32}, [inset](QPainter &p, const QRectF &r) {
             disc(p, inset(r, 2), navy.lighter(150));
             centredText(p, inset(r, 2), QString(QChar(0x03a3)), latinFont(17), Qt::white);
         }},
        {"treeico1.png", {24, 24}, [inset](QPainter &p, const QRectF &r) { floppy(p, inset(r, 2), sky); }},
        {"treeico2.png", {24, 24}, [inset](QPainter &p, const QRectF &r) { calendar(p, inset(r, 2)); }},
        {"treeico3.png", {24, 24}, [inset](QPainter &p, const QRectF &r) { folder(p, inset(r, 2), amber); }},
        {"treeico4.png", {24, 24}, [](QPainter &p, const QRectF &) {
             floppy(p, QRectF(1.5, 1.5, 17, 17), sky);
             // The pencil is drawn after the disk, so it lies over the disk's lower right.
             pencil(p, QPointF(11, 22), 14);
         }},
        {"uncheck.png", {15, 15}, [](QPainter &p, const QRectF &r) {
             // Not judged yet: an empty ring.
             p.setPen(QPen(grey.darker(120), 1.4));
             p.setBrush(QColor(0xf2, 0xf4, 0xf6));
             p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
         }},
        {"undo", {22, 22}, [inset](QPainter &p, const QRectF &r) { curvedArrow(p, inset(r, 1.5), false); }},
        {"welcome.png", {805, 599}, welcome},
    };
}

QImage render(const Picture &picture)
{
    // Big pictures are painted at their size, small ones four times larger and then scaled down.
    const int scale = picture.size.width() > 64 && picture.size.width() != 256 ? 1 : 4;
    QImage canvas(picture.size * scale, QImage::Format_ARGB32_Premultiplied);
    // The canvas starts transparent, so whatever a painting leaves untouched stays see-through.
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block so painting ends before the canvas is scaled or
        // converted; its scale lets each painting work in the picture's own units.
        QPainter p(&canvas);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        // The rectangle is always at the origin and of the final size, never the canvas size.
        picture.paint(p, QRectF(QPointF(0, 0), QSizeF(picture.size)));
    }
    // Smooth transformation blends the enlarged canvas down to the final size, softening the
    // edges; the result leaves the premultiplied format for plain ARGB before it is written.
    QImage result = scale == 1 ? canvas
                               : canvas.scaled(picture.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return result.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char **argv)
{
    // The application object comes before any painting, since drawing text needs the GUI side of
    // Qt set up.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Exit codes: 2 for wrong usage, 1 if any picture failed, 0 otherwise.
    if (argc != 2) {
        err << "usage: " << argv[0] << " <picture directory>\n";
        return 2;
    }
    // QDir only joins paths here and creates nothing, so a missing directory makes every write
    // fail and be reported.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    int failures = 0;
    // A failed write is reported and counted and the loop goes on, so one run names every picture
    // that could not be written.
    for (const Picture &picture : pictures()) {
        QImageWriter writer(out.filePath(QString::fromLatin1(picture.name)), picture.format);
        if (!writer.write(render(picture))) {
            err << picture.name << ": " << writer.errorString() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
