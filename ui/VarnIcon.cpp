#include "ui/VarnIcon.h"

QIcon VarnIcon() {
    // The icon lives in a static library, whose resources are only kept
    // when something asks for them by name.
    Q_INIT_RESOURCE(varn);
    return QIcon(QStringLiteral(":/varn/varn.png"));
}
