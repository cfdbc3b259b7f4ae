// Registration of BeehiveConfigurator, which lives in BeehiveConfigurator.h only.
#include "hub/hive/BeehiveConfigurator.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(BeehiveConfigurator) {
    using T = BeehiveConfigurator;
    type.Base<engine::Behaviour>()
        .Field("onFirstTime", &T::onFirstTime)
        .Field("onOtherTimes", &T::onOtherTimes)
        .Method("Run", &T::Run);
}
