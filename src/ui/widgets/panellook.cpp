#include "ui/widgets/panellook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brindle {

void SubstituteArial() {
    // Only where the system has no Arial of its own; the metric twin keeps the captions' widths.
    if (!QFontDatabase::hasFamily("Arial") && QFont::substitutes("Arial").isEmpty())
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo"});
}

QFont PanelFont(double points) {
    // No style hint: the program's other Arial fonts have none, and a font that differs only
    // by its hint is a face loaded and laid out once more. Where neither Arial nor its twins
    // are found, the font configuration still gives Arial's place to a sans face.
    QFont font("Arial");
    font.setPointSizeF(points);
    return font;
}

QPalette PanelPalette() {
    const QColor ground(240, 240, 240), text(0, 0, 0), base(255, 255, 255);
    QPalette p(QColor(240, 240, 240), ground);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, ground);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, QColor(247, 247, 247));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, ground);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, QColor(255, 255, 255));
        p.setColor(group, QPalette::Highlight, QColor(0, 90, 170));
        p.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, QColor(110, 110, 110));
        p.setColor(group, QPalette::Link, QColor(0, 70, 160));
    }
    const QColor disabled(120, 120, 120);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Base, ground);
    p.setColor(QPalette::Disabled, QPalette::Window, ground);
    p.setColor(QPalette::Disabled, QPalette::Button, ground);
    return p;
}

namespace {
constexpr const char* OwnTextColour = "brindleTextColour";
} // namespace

void SetTextColour(QWidget& control, const QColor& colour) {
    control.setProperty(OwnTextColour, colour);
    QPalette p = control.palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, colour);
    control.setPalette(p);
}

std::optional<QColor> OwnTextColourOf(const QWidget& control) {
    const QVariant own = control.property(OwnTextColour);
    return own.isValid() ? std::optional<QColor>(own.value<QColor>()) : std::nullopt;
}

void UsePanelLook(QWidget& panel) {
    const QFont desktop = QApplication::font();
    panel.setFont(PanelFont());
    const QPalette palette = PanelPalette();
    panel.setPalette(palette);
    // Under a style sheet a control keeps the palette it was first styled with, and takes the
    // desktop's font rather than the panel's: each is given the panel's, keeping the face,
    // size and weight a control chose for itself.
    for (QWidget* control : panel.findChildren<QWidget*>()) {
        if (control->isWindow())
            continue;
        control->setPalette(palette);
        if (const QVariant own = control->property(OwnTextColour); own.isValid())
            SetTextColour(*control, own.value<QColor>());
        const QFont own = control->font();
        QFont font = PanelFont();
        if (own.family() != desktop.family())
            font.setFamily(own.family());
        if (own.pointSizeF() > 0 && own.pointSizeF() != desktop.pointSizeF())
            font.setPointSizeF(own.pointSizeF());
        else if (own.pixelSize() > 0 && own.pixelSize() != desktop.pixelSize())
            font.setPixelSize(own.pixelSize());
        font.setWeight(own.weight());
        font.setItalic(own.italic());
        font.setUnderline(own.underline());
        control->setFont(font);
    }
    panel.setAutoFillBackground(true);
}

namespace {
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace brindle
