#include "report/band.h"
#include "report/render.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QString LongName = QStringLiteral(
    "Колодки тормозные передние дисковые с датчиком износа для легковых автомобилей");

// A wrapped text takes as many lines as it needs and the band grows with it; an unwrapped one
// keeps the box the layout gave it.
TEST(Band, WrappedTextGrowsTheBand) {
    struct Case {
        const char* name;
        bool wrap;
        double width;
        bool grows;
    };
    for (const Case& c :
         {Case{"narrow wrapped", true, 30, true}, Case{"wide wrapped", true, 400, false},
          Case{"narrow unwrapped", false, 30, false}}) {
        TextStyle style;
        style.wordWrap = c.wrap;
        Band band;
        band.text({5, 2, c.width, 5}, LongName, style);
        band.text({5, 8, 10, 4}, QStringLiteral("шт."));
        const PageItem& name = band.items().front();
        if (c.grows) {
            EXPECT_GT(name.rect.height(), 3 * 5.0) << c.name;
            EXPECT_DOUBLE_EQ(band.height(), name.rect.bottom()) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(name.rect.height(), 5) << c.name;
            EXPECT_DOUBLE_EQ(band.height(), 12) << c.name;
        }
    }
}

TEST(Band, SetHeightIsAMinimum) {
    Band band;
    band.text({0, 0, 20, 5}, QStringLiteral("1"));
    band.setHeight(9);
    EXPECT_DOUBLE_EQ(band.height(), 9);
    band.setHeight(2);
    EXPECT_DOUBLE_EQ(band.height(), 5);
}

// Pixels of `image` inside `mm` (at `dotsPerMm`) that are not white.
int InkIn(const QImage& image, const QRectF& mm, double dotsPerMm) {
    const QRect box(QPoint(int(mm.left() * dotsPerMm), int(mm.top() * dotsPerMm)),
                    QPoint(int(mm.right() * dotsPerMm) - 1, int(mm.bottom() * dotsPerMm) - 1));
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ++ink;
    return ink;
}

// Each kind of item lands where the model puts it, on a device of another resolution; a white
// text (the invoice's hidden discount line) leaves the paper white.
TEST(Render, ItemsLandWhereTheModelPutsThem) {
    constexpr double Dpi = 150;
    constexpr double DotsPerMm = Dpi / 25.4;
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    struct Case {
        const char* name;
        PageItem item;
        QRectF inked; // where ink must be
        QRectF clean; // and where there must be none
    };
    auto text = [](QColor color) {
        PageItem item;
        item.text = QStringLiteral("Скидка: 0%");
        item.rect = QRectF(20, 20, 60, 10);
        item.style.pointSize = 14;
        item.style.color = color;
        return item;
    };
    PageItem frame;
    frame.kind = ItemKind::Frame;
    frame.rect = QRectF(20, 20, 60, 40);
    frame.penWidth = 0.5;
    PageItem line;
    line.kind = ItemKind::Line;
    line.rect = QRectF(QPointF(20, 50), QPointF(80, 50));
    line.penWidth = 0.5;
    PageItem picture;
    picture.kind = ItemKind::Picture;
    picture.rect = QRectF(20, 20, 60, 60);
    picture.picture = red;
    const std::vector<Case> cases = {
        {"black text", text(Qt::black), {20, 20, 60, 10}, {20, 32, 60, 40}},
        {"white text", text(Qt::white), {}, {0, 0, 100, 100}},
        {"frame", frame, {19.5, 19.5, 61, 1}, {25, 25, 50, 30}},
        {"line", line, {20, 49.5, 60, 1}, {20, 20, 60, 25}},
        // 2:1 picture kept in proportion in a square box: centred, empty above and below.
        {"picture", picture, {22, 36, 56, 8}, {20, 20, 60, 8}},
    };
    for (const Case& c : cases) {
        QImage image(int(100 * DotsPerMm), int(100 * DotsPerMm), QImage::Format_RGB32);
        const int dotsPerMeter = int(DotsPerMm * 1000 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        Page page;
        page.items.push_back(c.item);
        {
            QPainter painter(&image);
            RenderPage(page, painter);
        }
        if (!c.inked.isEmpty()) {
            EXPECT_GT(InkIn(image, c.inked, DotsPerMm), 0) << c.name;
        }
        EXPECT_EQ(InkIn(image, c.clean, DotsPerMm), 0) << c.name;
    }
}

// A barcode's modules each take the same whole number of dots on devices of any resolution: as
// many as fit in the module's width, at least one.
TEST(Render, BarcodeModulesTakeWholeDots) {
    constexpr double ModuleMm = 4 * 25.4 / 300;
    struct Case {
        double dpi;
        int dots;
    };
    for (const Case& c : {Case{300, 4}, Case{600, 8}, Case{96, 1}, Case{450, 6}}) {
        const double dotsPerMm = c.dpi / 25.4;
        QImage image(int(40 * dotsPerMm), int(20 * dotsPerMm), QImage::Format_RGB32);
        image.setDotsPerMeterX(int(dotsPerMm * 1000 + 0.5));
        image.setDotsPerMeterY(int(dotsPerMm * 1000 + 0.5));
        image.fill(Qt::white);
        Page page;
        Band band;
        const QByteArray modules("\1\0\1\1\0\0\1", 7);
        band.barcode({5, 5, 7 * ModuleMm, 10}, modules);
        page.items = band.items();
        {
            QPainter painter(&image);
            RenderPage(page, painter);
        }
        // The widths of the dark and light runs across the middle of the bars.
        std::vector<int> runs;
        const int y = int(10 * dotsPerMm);
        bool dark = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool d = image.pixelColor(x, y) == QColor(Qt::black);
            if (d != dark || runs.empty())
                runs.push_back(0);
            dark = d;
            ++runs.back();
        }
        ASSERT_EQ(runs.size(), 7u) << c.dpi; // white, bar, gap, bar, gap, bar, white
        EXPECT_EQ(std::vector<int>(runs.begin() + 1, runs.end() - 1),
                  std::vector<int>({c.dots, c.dots, 2 * c.dots, 2 * c.dots, c.dots}))
            << c.dpi;
    }
}

} // namespace
