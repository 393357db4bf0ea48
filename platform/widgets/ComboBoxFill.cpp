#include "platform/widgets/ComboBoxFill.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtMath>

ComboBoxFill::ComboBoxFill(QComboBox *box) : m_box(box)
{
    m_box->clear();
    m_quiet.emplace(m_box);
}

ComboBoxFill::~ComboBoxFill() { m_box->setCurrentIndex(-1); }

void ComboBoxFill::add(const QString &text, const QVariant &data) { m_box->addItem(text, data); }

namespace {

// The least room left between a widened box and the control beside it.
constexpr int kGap = 4;

// The width the closed box gives the text of its entry.
int TextRoom(const QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const int field =
        box->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
            .width();
    // A box that takes typed text shows it in a line edit over the field, which keeps two
    // pixels beside the text on each side and one for the cursor after it; wider text would
    // be scrolled, its start cut off.
    if (const QLineEdit *edit = box->lineEdit()) {
        const QMargins margins = edit->textMargins();
        return field - margins.left() - margins.right() - 2 * 2 - 1;
    }
    // The style draws the entry one pixel in from each side of its field.
    return field - 2;
}

// The widest the box may become without reaching a control to its right or the edge of its
// parent.
int RoomBeside(const QComboBox *box)
{
    const QWidget *parent = box->parentWidget();
    if (!parent)
        return box->width();
    const QRect own = box->geometry();
    int right = parent->contentsRect().right() + 1 - kGap;
    for (const QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect place = other->geometry();
        if (other != box && !other->isWindow() && place.left() > own.left()
            && place.top() <= own.bottom() && place.bottom() >= own.top())
            right = qMin(right, place.left() - kGap);
    }
    return right - own.left();
}

// Makes each entry of its box read whole once the entries, the font or the style have
// changed. The closed box is measured from its entries' texts in its font and widened for the
// widest one as far as the room beside it allows (the layout's places and the other controls
// stay); the entries come one by one, so they are measured once, when the program handles
// events again. The open list is made at least as wide as the widest entry when it opens: Qt
// builds a box's list only when it is first needed, and building every box's list as its
// window is made would slow the start of every window.
class EntriesWhole : public QObject {
public:
    explicit EntriesWhole(QComboBox *box) : QObject(box), m_box(box)
    {
        setObjectName(QStringLiteral("EntriesWhole"));
        m_measure.setSingleShot(true);
        m_measure.setInterval(0);
        connect(&m_measure, &QTimer::timeout, this, &EntriesWhole::measure);
        QAbstractItemModel *model = box->model();
        const auto later = [this] { measureLater(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        box->installEventFilter(this);
        // A list made before the watch came.
        if (auto *view = box->findChild<QAbstractItemView *>())
            watchList(view->window());
        m_measure.start();
    }
    void measureLater()
    {
        m_listMeasured = false;
        m_measure.start();
    }

protected:
    // Reads no member of the box for the box's own events, as the filter still sees the
    // events of a box that is being destroyed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
            if (watched == parent())
                measureLater();
            break;
        case QEvent::ChildPolished:
            // The list's frame, a window of its own, is polished as it first shows at the
            // latest.
            if (QObject *child = static_cast<QChildEvent *>(event)->child();
                watched == parent() && child->isWidgetType()
                && static_cast<QWidget *>(child)->isWindow())
                watchList(static_cast<QWidget *>(child));
            break;
        case QEvent::Show:
            // Qt has placed the list before it shows, for the width it had then.
            if (watched == m_list && !m_listMeasured)
                fitList();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watchList(QWidget *frame)
    {
        if (m_list || !frame->findChild<QAbstractItemView *>(QString(), Qt::FindDirectChildrenOnly))
            return;
        m_list = frame;
        frame->installEventFilter(this);
    }

    void measure()
    {
        if (!m_box)
            return;
        // The text's advance in whole pixels, rounded up: a part of a pixel cut off is the
        // edge of the last letter.
        qreal text = 0;
        const QFontMetricsF metrics(m_box->font(), m_box);
        for (int row = 0; row < m_box->count(); ++row)
            text = qMax(text, metrics.horizontalAdvance(m_box->itemText(row))
                                  + (m_box->itemIcon(row).isNull() ? 0 : m_box->iconSize().width() + 4));
        if (const int lacking = qCeil(text) - TextRoom(m_box); lacking > 0) {
            const int width = qMin(m_box->width() + lacking, RoomBeside(m_box));
            if (width > m_box->width())
                m_box->resize(width, m_box->height());
        }
        // An open list grows with its entries at once; a closed one when it opens.
        if (m_list && m_list->isVisible())
            fitList();
    }

    // The open list at least as wide as its widest entry, and on the screen.
    void fitList()
    {
        if (!m_box)
            return;
        QAbstractItemView *view = m_box->view();
        int list = 0;
        for (int row = 0; row < m_box->count(); ++row)
            list = qMax(list, view->sizeHintForIndex(m_box->model()->index(row, m_box->modelColumn()))
                                  .width());
        // A list longer than the box shows at once has a scroll bar beside the entries.
        list += 2 * view->frameWidth();
        if (m_box->count() > m_box->maxVisibleItems())
            list += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        view->setMinimumWidth(list);
        m_listMeasured = true;

        if (QLayout *layout = m_list->layout())
            layout->activate();
        const QScreen *screen = m_list->screen();
        if (!screen || m_box->window()->testAttribute(Qt::WA_DontShowOnScreen))
            return;
        const QRect room = screen->availableGeometry();
        QRect place = m_list->geometry();
        if (place.right() > room.right())
            place.moveRight(room.right());
        if (place.left() < room.left())
            place.moveLeft(room.left());
        m_list->move(place.topLeft());
    }

    QPointer<QComboBox> m_box;
    QPointer<QWidget> m_list;
    bool m_listMeasured = false;
    QTimer m_measure;
};

} // namespace

void ShowEntriesWhole(QComboBox *box)
{
    if (auto *watch = box->findChild<EntriesWhole *>(QStringLiteral("EntriesWhole"),
                                                     Qt::FindDirectChildrenOnly))
        watch->measureLater();
    else
        new EntriesWhole(box);
}
