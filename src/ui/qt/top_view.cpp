/*
 * Builds and keeps up the Qt side of one top-level model window. The constructor makes the frame
 * and one widget per child control through CreateControl, and fills two maps, model to widget and
 * widget to model, which the key filter, Update and the description pass use to cross between the
 * two sides. It then pushes every kContent property into each new widget. After that the model
 * reports changes one property at a time through Update, which goes to UpdateTop for the window
 * itself or to UpdateControl for a control. The frame is shown only on the first ShowIfPending,
 * and bitmaps are turned into pixmaps once and cached for the view's life.
 */
#include "ui/qt/top_view.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>

#include "afx/gdi.h"
#include "afx/pin_help.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/control_factory.h"
#include "ui/qt/images.h"
#include "ui/qt/latin1.h"
#include "ui/qt/system_menu.h"

namespace ui::qt {
namespace {

// Dialog units are measured on the owner's screen when there is an owner, so an owned box matches
// it; with no screen at all the fallback is 96 dpi.
double ScreenDpi(const TopView* owner)
{
    QScreen* screen = owner ? owner->Frame()->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// A caption and a close box; a dialog frame has neither a minimize nor a maximize box.
Qt::WindowFlags FrameFlags(bool owned)
{
    // With Qt::CustomizeWindowHint only the listed hints count, so neither a Window nor a Dialog
    // gets a minimize or maximize box.
    return (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

// The icons a window shows, big first; one icon set as both big and small counts once.
std::vector<const res::IconGroup*> IconGroupsOf(const afx::Window& top)
{
    // Example: bigIcon and smallIcon both in group G give {G}; in groups A and B they give {A, B}.
    // Null handles and handles without a group are skipped.
    std::vector<const res::IconGroup*> groups;
    for (HICON h : {top.bigIcon, top.smallIcon})
        if (h && h->group && std::find(groups.begin(), groups.end(), h->group) == groups.end())
            groups.push_back(h->group);
    return groups;
}

QIcon IconOf(const std::vector<const res::IconGroup*>& groups)
{
    // Every image of every group is added, so Qt can pick the size that fits each place the icon
    // is shown.
    QIcon icon;
    for (const res::IconGroup* group : groups)
        for (const res::IconImage& img : group->images)
            icon.addPixmap(QPixmap::fromImage(ToImage(img)));
    return icon;
}

// The properties each new control widget takes from its record in the constructor, in this order.
constexpr afx::What kContent[] = {afx::What::Text, afx::What::Check, afx::What::Image, afx::What::Items,
                                  afx::What::Selection, afx::What::Limit, afx::What::Enabled};

}  // namespace

TopView::TopView(afx::Window* top, TopView* owner)
    : m_top(top), m_owner(owner), m_frame(new TopWindow(top)), m_units(*top->tmpl, ScreenDpi(owner)),
      m_keys([this](QObject* o) { return ModelOf(o); })
{
    InstallAccessibility();  // before the first widget is asked for its interface
    m_frame->setWindowFlags(FrameFlags(owner != nullptr));
    m_frame->setFont(m_units.Font());
    m_frame->setFixedSize(m_units.MapSize(top->rect.cx, top->rect.cy));
    m_frame->setWindowTitle(FromModel(top->text));
    // The frame is in both maps, so WidgetOf(top) gives the frame and ModelOf(frame) gives the
    // window; ApplyFocus compares against the frame for that reason.
    m_widgets[top] = m_frame;
    m_models[m_frame] = top;
    m_frame->installEventFilter(&m_keys);

    // A control for which CreateControl returns null stays out of both maps, so Update drops every
    // later change to it.
    for (auto& child : top->children) {
        QWidget* w = CreateControl(child.get(), m_frame, m_units);
        if (!w)
            continue;
        m_widgets[child.get()] = w;
        m_models[w] = child.get();
        w->installEventFilter(&m_keys);
        for (afx::What what : kContent)
            UpdateControl(child.get(), w, what);
    }
    // Descriptions are set in a second pass, once every widget exists, because DescribeControl can
    // look up another control's widget through WidgetOf.
    for (auto& child : top->children)
        if (QWidget* w = WidgetOf(child.get()))
            DescribeControl(w, *child, [this](const afx::Window* c) { return WidgetOf(c); });
    // Frames go under the controls they surround, whatever their place in the template.
    for (auto& child : top->children)
        if (child->kind == afx::Kind::GroupBox)
            if (QWidget* box = WidgetOf(child.get()))
                box->lower();

    if (owner) {
        // Owned, not parented: disabling the owner while this box runs must not disable the box.
        m_frame->winId();
        m_frame->windowHandle()->setTransientParent(owner->Frame()->windowHandle());
        m_frame->setWindowModality(Qt::ApplicationModal);
    }
    // The icon goes through the same path as later changes, which also records m_iconGroups, so a
    // repeated notice with the same groups does nothing.
    UpdateTop(afx::What::Icon);
}

TopView::~TopView()
{
    // m_frame is a QPointer, so if the frame is already gone data() is null and the delete does
    // nothing; the menu, made with the frame as its parent, goes with it.
    delete m_frame.data();
    // The owner is active again, as when a modal box closes.
    if (m_owner && m_owner->Frame())
        m_owner->Frame()->activateWindow();
}

QWidget* TopView::WidgetOf(const afx::Window* w) const
{
    auto it = m_widgets.find(w);
    return it == m_widgets.end() ? nullptr : it->second;
}

afx::Window* TopView::ModelOf(QObject* widget) const
{
    auto it = m_models.find(widget);
    return it == m_models.end() ? nullptr : it->second;
}

// m_pendingShow starts true and is cleared here, so only the first call shows the window; every
// later call returns at once.
void TopView::ShowIfPending()
{
    if (!m_pendingShow)
        return;
    m_pendingShow = false;
    // An owned box is centred over its owner's frame and a top window over the primary screen's
    // available area. Example: area 0,0 1920x1040 has centre (959, 519), so a 400x300 frame goes
    // to (759, 369). With neither area, Qt places it.
    QRect area;
    if (m_owner)
        area = m_owner->Frame()->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        m_frame->setGeometry(QRect(area.center() - QPoint(m_frame->width() / 2, m_frame->height() / 2), m_frame->size()));
    // A window that the model already holds minimized starts minimized.
    if (m_top->minimized)
        m_frame->showMinimized();
    else
        m_frame->show();
    m_frame->activateWindow();
    // The model's focused control gets keyboard focus once the frame is up and active.
    ApplyFocus();
}

// Changes to windows with no widget here, such as other top windows or controls CreateControl
// skipped, are ignored.
void TopView::Update(afx::Window* w, afx::What what)
{
    if (w == m_top)
        UpdateTop(what);
    else if (QWidget* widget = WidgetOf(w))
        UpdateControl(w, widget, what);
}

void TopView::UpdateTop(afx::What what)
{
    switch (what) {
    case afx::What::Text: m_frame->setWindowTitle(FromModel(m_top->text)); break;
    case afx::What::Focus: ApplyFocus(); break;
    case afx::What::Icon:
        // The panel sets the same icon as big and as small one after the other; the window
        // system is given it once.
        if (std::vector<const res::IconGroup*> groups = IconGroupsOf(*m_top); groups != m_iconGroups) {
            m_iconGroups = std::move(groups);
            m_frame->setWindowIcon(IconOf(m_iconGroups));
        }
        break;
    case afx::What::Minimized:
        // Before the first show the state is left for ShowIfPending to apply; when Qt already
        // matches the model, nothing is done.
        if (m_pendingShow || m_top->minimized == m_frame->isMinimized())
            break;
        if (m_top->minimized)
            m_frame->showMinimized();
        else
            m_frame->showNormal();
        break;
    // A window whose modal box runs refuses input (the framework drops it, and the box is modal
    // to Qt as well) but keeps its look. The menu is read when it opens.
    default: break;
    }
}

void TopView::UpdateControl(afx::Window* ctl, QWidget* w, afx::What what)
{
    switch (what) {
    case afx::What::Text:
        // Labels and group frames take their text through StaticText. An edit compares first and
        // sets its text with signals blocked, so writing the model's own text back emits no
        // change, and an unchanged text keeps its cursor and selection. Bitmap buttons get no
        // caption.
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(StaticText(*ctl));
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            QString text = FromModel(ctl->text);
            if (edit->text() != text) {
                QSignalBlocker quiet(edit);
                edit->setText(text);
            }
        } else if (auto* box = dynamic_cast<GroupFrame*>(w))
            box->SetTitle(StaticText(*ctl));
        else if (ctl->kind != afx::Kind::BitmapButton)
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                button->setText(FromModel(ctl->text));
        break;
    case afx::What::Check:
        // Only auto check boxes mirror the check state; the static_cast needs CreateControl to
        // have made a QAbstractButton for that kind.
        if (ctl->kind == afx::Kind::AutoCheckBox) {
            QSignalBlocker quiet(w);
            static_cast<QAbstractButton*>(w)->setChecked(ctl->check == BST_CHECKED);
        }
        break;
    case afx::What::Image:
        if (auto* image = dynamic_cast<ImageWidget*>(w)) {
            if (ctl->kind == afx::Kind::IconStatic) {
                // An icon static shows the icon's 32x32 image at the widget's device pixel ratio;
                // when there is no such image, the widget is cleared.
                const res::IconImage* icon = IconImageFor(ctl->icon, 32, 32);
                image->SetImage(icon, icon ? ToPixmap(ToImage(*icon), w->devicePixelRatioF()) : QPixmap());
            } else {
                // Other image statics and bitmap buttons share pixmaps through PixmapOf's cache; a
                // control with no image or no bitmap gets an empty pixmap.
                const res::Bitmap* bmp = ctl->image ? ctl->image->bitmap : nullptr;
                image->SetImage(bmp, PixmapOf(bmp));
            }
        } else if (auto* button = dynamic_cast<BitmapButton*>(w)) {
            const res::Bitmap* bmp = ctl->image ? ctl->image->bitmap : nullptr;
            button->SetImage(bmp, PixmapOf(bmp));
        }
        // ShowImageState runs for every widget on an image change, whatever its type.
        ShowImageState(w, *ctl);
        break;
    case afx::What::Items:
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            QSignalBlocker quiet(list);
            // The list is rebuilt whole with signals blocked, so neither clearing nor refilling
            // reports a selection to the model; sel -1 leaves no entry current.
            list->clear();
            for (const std::string& item : ctl->items)
                list->addItem(FromModel(item));
            // Adding an entry before the selected one moves the selection with it.
            list->setCurrentIndex(ctl->sel);
            ShowListChoice(w, *ctl);
        }
        break;
    case afx::What::Selection:
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            QSignalBlocker quiet(list);
            list->setCurrentIndex(ctl->sel);
            ShowListChoice(w, *ctl);
        } else if (auto* edit = dynamic_cast<ModelLineEdit*>(w)) {
            // A ModelLineEdit shows the model's selStart..selEnd range.
            edit->ShowSelection(ctl->selStart, ctl->selEnd);
        }
        break;
    case afx::What::Limit:
        // Setting the limit again would drop the edit's selection, and the panel sets it on
        // every data exchange.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->maxLength() != (ctl->limit > 0 ? ctl->limit : 32767))
            edit->setMaxLength(ctl->limit > 0 ? ctl->limit : 32767);
        break;
    case afx::What::Enabled: w->setEnabled(ctl->enabled); break;
    case afx::What::HelpNote:
        // The tooltip is the control's pin help, and the control's description is built again so
        // that it includes the new note.
        w->setToolTip(FromModel(afx::PinHelp(*ctl)));
        DescribeControl(w, *ctl, [this](const afx::Window* c) { return WidgetOf(c); });
        break;
    default: break;
    }
}

// Keyed by bitmap pointer, so a bitmap used by several controls is converted once, at the frame's
// device pixel ratio of that moment.
QPixmap TopView::PixmapOf(const res::Bitmap* bitmap)
{
    if (!bitmap)
        return {};
    auto it = m_pixmaps.find(bitmap);
    if (it == m_pixmaps.end())
        it = m_pixmaps.emplace(bitmap, ToPixmap(ToImage(*bitmap), m_frame->devicePixelRatioF())).first;
    return it->second;
}

void TopView::ApplyFocus()
{
    // Focus on the window record itself, or on a control with no widget, leaves Qt's focus where
    // it is.
    if (QWidget* w = WidgetOf(m_top->focus); w && w != m_frame)
        w->setFocus(Qt::OtherFocusReason);
}

void TopView::BeginMove()
{
    // Without a native window there is no handle and nothing happens.
    if (QWindow* handle = m_frame->windowHandle())
        handle->startSystemMove();
}

void TopView::PopupSystemMenu()
{
    // The menu is made once, with the frame as its parent, and reused; the QPointer lets it be
    // made again if it was destroyed.
    if (!m_menu)
        m_menu = new QMenu(m_frame);
    // A position the frame has stored is used once; otherwise the menu opens at the frame's
    // top-left corner in global coordinates.
    std::optional<QPoint> at = m_frame->TakeMenuPosition();
    ui::qt::PopupSystemMenu(*m_menu, m_top, at.value_or(m_frame->mapToGlobal(QPoint(0, 0))), m_openSignals);
}

void TopView::OfferSignals(std::function<void()> open)
{
    m_openSignals = std::move(open);
    // This F2 works anywhere in the frame's window, while the menu entry's F2 works only while the
    // menu is open; the lambda reads m_openSignals when the key is pressed, so a later call
    // replaces the action.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F2), m_frame);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, m_frame, [this] { m_openSignals(); });
}

}  // namespace ui::qt
