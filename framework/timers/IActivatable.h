#pragma once
// IActivatable: something that can be switched on and off as a whole (a timer, a group of them, a
// behaviour). IsActivated tells whether it is on; Activate(true) switches it on, Activate(false)
// off. MultipleActivator switches many at once.
namespace Tovik::Framework {

class IActivatable {
public:
    // Operations in their fixed slot order.
    virtual bool IsActivated() const = 0;
    virtual void Activate(bool isActivated) = 0;

protected:
    ~IActivatable() = default;
};

}  // namespace Tovik::Framework
