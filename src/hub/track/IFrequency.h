// IFrequency: anything a weighted list can draw, with its weight.
#pragma once

class IFrequency {
public:
    virtual ~IFrequency() = default;
    virtual float Frequency() const = 0;
};
