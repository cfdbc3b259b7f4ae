// ITemplateReceiver: a component told of the list element its list instance stands for.
#pragma once

#include "engine/reflect/Value.h"

namespace ZestLib {

class ITemplateReceiver {
public:
    virtual ~ITemplateReceiver() = default;
    /// `item` is the list element, `source` the object that owns the list.
    virtual void ReceiveTemplate(const engine::reflect::Value& item, const engine::reflect::Value& source) = 0;
};

} // namespace ZestLib
