// The widgets of form elements and clips, found from their records and their tags.
#include "document/view/EmbeddedControl.h"

#include "document/ObjectStore.h"
#include "document/Records.h"

#include <QVariant>

namespace tavo {

QWidget* ControlWidget(ObjectRef ref) {
    const uint8_t kind = ObjectRefKind(ref);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    if (kind < inputStat || kind > multiMedia || !ObjectStore.Has(kind, index)) return nullptr;
    auto& head = static_cast<TFormElementHead&>(ObjectStore.Record(kind, index));
    auto* control = dynamic_cast<EmbeddedControl*>(head.Control.get());
    return control ? control->Widget() : nullptr;
}

ObjectRef ControlTag(const QObject* widget) {
    return widget ? widget->property("Tag").toUInt() : 0;
}

void SetControlTag(QObject* widget, ObjectRef ref) {
    if (widget) widget->setProperty("Tag", QVariant::fromValue<uint>(ref));
}

} // namespace tavo
