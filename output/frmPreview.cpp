#include "output/frmPreview.h"

#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <optional>

namespace {
constexpr int kScrollBarSize = 255;   // twips
constexpr int kButtonArea = 800;      // twips below the frame
constexpr int kPageOffset = 400;      // twips between frame edge and page

// One page of the preview: a picture in twips, played back at screen scale on the window
// background colour. Its place and size are kept in twips; the picture is fetched from the
// window's source on the first paint.
class PreviewPage : public QWidget {
public:
    PreviewPage(QWidget *parent, int index, const frmPreview::PagePictures &pictures)
        : QWidget(parent), m_index(index), m_pictures(pictures)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    int leftTwips = 0, topTwips = 0, widthTwips = 0, heightTwips = 0;
    std::optional<QPicture> picture;

    void place(int left, int top)
    {
        leftTwips = left;
        topTwips = top;
        move(Twips(left), Twips(top));
    }
    void size(int width, int height)
    {
        widthTwips = width;
        heightTwips = height;
        resize(Twips(width), Twips(height));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);
        if (!picture && m_pictures)
            picture = m_pictures(m_index);
        if (picture)
            painter.drawPicture(0, 0, *picture);
    }

private:
    int m_index;
    const frmPreview::PagePictures &m_pictures;
};

PreviewPage *asPage(QWidget *widget) { return static_cast<PreviewPage *>(widget); }
}

frmPreview::frmPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmPreview");
    setWindowTitle("Seitenansicht");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    // The window, frame and title bar included, covers the screen but for 100 twips on each
    // side; the inside is what the frame leaves of it.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->geometry()
                             : QRect(0, 0, 800, 600);
    const QMargins frame = ExpectedFrameMargins(this);
    const int clientWidth =
        ToTwips(screen.width() - frame.left() - frame.right()) - 200;
    const int clientHeight =
        ToTwips(screen.height() - frame.top() - frame.bottom()) - 200;
    setFixedSize(Twips(clientWidth), Twips(clientHeight));
    PlaceFrame(this, screen.topLeft() + QPoint(Twips(100), Twips(100)));

    FormBuilder form(this);
    const int frameWidth = clientWidth - kScrollBarSize;
    const int frameHeight = clientHeight - kButtonArea;
    m_frame = form.add<QWidget>("picFrame", 0, 0, frameWidth, frameHeight);
    m_frame->setAutoFillBackground(true);
    QPalette framePalette = m_frame->palette();
    framePalette.setColor(QPalette::Window, framePalette.color(QPalette::Dark));
    m_frame->setPalette(framePalette);
    m_frame->setProperty("widthTwips", frameWidth);
    m_frame->setProperty("heightTwips", frameHeight);

    m_vsb = form.add<QScrollBar>("VSB", frameWidth, 0, kScrollBarSize, frameHeight);
    m_vsb->setOrientation(Qt::Vertical);
    m_hsb = form.add<QScrollBar>("HSB", 0, frameHeight, frameWidth, kScrollBarSize);
    m_hsb->setOrientation(Qt::Horizontal);
    for (QScrollBar *bar : {m_vsb, m_hsb}) {
        bar->setRange(1, 3);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setValue(1);
    }
    connect(m_hsb, &QScrollBar::valueChanged, this, Handler(this, &frmPreview::HSB_Change));
    connect(m_vsb, &QScrollBar::valueChanged, this, Handler(this, &frmPreview::VSB_Change));

    const int buttonTop = frameHeight + 330;
    auto *btnFirst = form.add<QPushButton>("btnFirst", 120, buttonTop, 1215, 375, "&Erste Seite");
    auto *btnPreviuos =
        form.add<QPushButton>("btnPreviuos", 1440, buttonTop, 1215, 375, "&Vorige Seite");
    auto *btnNext = form.add<QPushButton>("btnNext", 2760, buttonTop, 1215, 375, "&Nächste Seite");
    auto *btnLast = form.add<QPushButton>("btnLast", 4080, buttonTop, 1215, 375, "&Letze Seite");
    auto *btnClose = form.add<QPushButton>("btnClose", 5400, buttonTop, 1215, 375, "&Schließen");
    for (QPushButton *button : {btnFirst, btnPreviuos, btnNext, btnLast})
        button->setAutoDefault(false);
    btnClose->setDefault(true);
    connect(btnFirst, &QPushButton::clicked, this, Handler(this, &frmPreview::btnFirst_Click));
    connect(btnPreviuos, &QPushButton::clicked, this, Handler(this, &frmPreview::btnPreviuos_Click));
    connect(btnNext, &QPushButton::clicked, this, Handler(this, &frmPreview::btnNext_Click));
    connect(btnLast, &QPushButton::clicked, this, Handler(this, &frmPreview::btnLast_Click));
    // Closing unloads the window; Esc does the same through the dialog's reject.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Page 0 exists with the window; its size is provisional until the report sets the page.
    auto *first = new PreviewPage(m_frame, 0, m_pictures);
    first->setObjectName("picPreview_0");
    first->place(kPageOffset, kPageOffset);
    first->size(clientWidth, clientHeight - kButtonArea);
    first->show();
    first->raise();
    m_pages << first;
    m_currentPage = 0;
    m_lastShownPage = 0;
}

QWidget *frmPreview::Page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

int frmPreview::LoadPage()
{
    const int index = int(m_pages.size());
    auto *page = new PreviewPage(m_frame, index, m_pictures);
    page->setObjectName(QStringLiteral("picPreview_%1").arg(index));
    const PreviewPage *first = asPage(m_pages.first());
    page->place(first->leftTwips, first->topTwips);
    page->size(first->widthTwips, first->heightTwips);
    page->hide();
    m_pages << page;
    return index;
}

void frmPreview::SizePage(int index, int widthTwips, int heightTwips)
{
    if (QWidget *page = Page(index))
        asPage(page)->size(widthTwips, heightTwips);
}

void frmPreview::SetPagePictures(PagePictures pictures)
{
    m_pictures = std::move(pictures);
    for (QWidget *page : m_pages) {
        asPage(page)->picture.reset();
        page->update();
    }
}

void frmPreview::ShowPageCaption()
{
    setWindowTitle(QStringLiteral("Seitenansicht - Seite %1 von %2 Seiten")
                       .arg(m_currentPage + 1)
                       .arg(m_pages.size()));
}

void frmPreview::HideAllPages()
{
    for (QWidget *page : m_pages)
        page->hide();
}

bool frmPreview::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ShowPageCaption();
    return QDialog::event(event);
}

void frmPreview::showEvent(QShowEvent *event)
{
    ShowPageCaption();
    QDialog::showEvent(event);
}

void frmPreview::showPage(int index)
{
    HideAllPages();
    m_currentPage = index;
    PreviewPage *last = asPage(m_pages[m_lastShownPage]);
    if (m_lastShownPage != index)
        last->picture.reset();
    PreviewPage *page = asPage(m_pages[m_currentPage]);
    page->place(last->leftTwips, last->topTwips);
    page->show();
    page->raise();
    m_lastShownPage = m_currentPage;
    ShowPageCaption();
}

void frmPreview::btnFirst_Click()
{
    if (m_currentPage != 0)
        showPage(0);
}

void frmPreview::btnPreviuos_Click()
{
    if (m_currentPage != 0)
        showPage(m_currentPage - 1);
}

void frmPreview::btnNext_Click()
{
    if (m_currentPage != m_pages.size() - 1)
        showPage(m_currentPage + 1);
}

void frmPreview::btnLast_Click()
{
    if (m_currentPage != m_pages.size() - 1)
        showPage(int(m_pages.size()) - 1);
}

void frmPreview::HSB_Change(int value)
{
    PreviewPage *page = asPage(m_pages[m_currentPage]);
    const int frameWidth = m_frame->property("widthTwips").toInt();
    int left = frameWidth / 2 - page->widthTwips / 2;
    if (value == m_hsb->minimum())
        left = kPageOffset;
    else if (value == m_hsb->maximum())
        left = frameWidth - kPageOffset - page->widthTwips;
    page->place(left, page->topTwips);
}

void frmPreview::VSB_Change(int value)
{
    PreviewPage *page = asPage(m_pages[m_currentPage]);
    const int frameHeight = m_frame->property("heightTwips").toInt();
    int top = frameHeight / 2 - page->heightTwips / 2;
    if (value == m_vsb->minimum())
        top = kPageOffset;
    else if (value == m_vsb->maximum())
        top = frameHeight - kPageOffset - page->heightTwips;
    page->place(page->leftTwips, top);
}
