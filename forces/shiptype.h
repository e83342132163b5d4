#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The values of a ship design of one race, as the player writes them.
struct CShipDesign {
    std::string name;   // N
    std::string race;   // name of the owning race
    double drive = 0;   // D
    int attacks = 0;    // A: guns of one ship
    double weapons = 0; // W: mass of one weapon, the strength of one attack
    double shields = 0; // S
    double cargo = 0;   // C

    bool operator==(const CShipDesign&) const = default;
};

// One ship design of one race.
class CShipType : public CShipDesign {
public:
    explicit CShipType(const CShipDesign& design) : CShipDesign(design) {}

    void Set(const CShipDesign& design) { static_cast<CShipDesign&>(*this) = design; }
    const CShipDesign& Get() const { return *this; }
};

// Designs taken out of their map, with the places they had there and their keys, so
// that they can be put back where they were; their groups keep pointing to them.
struct CTakenShipTypes {
    std::vector<std::size_t> places; // rising
    std::vector<std::string> keys;
    std::vector<std::unique_ptr<CShipType>> types;

    bool empty() const { return types.empty(); }
};

// The designs of a battle, keyed by the race name immediately followed by the
// design name. Iteration follows the order in which keys were first added; a
// replaced design keeps its place.
class CShipTypeMap {
public:
    class const_iterator {
    public:
        using Inner = std::vector<std::unique_ptr<CShipType>>::const_iterator;
        explicit const_iterator(Inner at) : at_(at) {}
        const CShipType& operator*() const { return **at_; }
        const CShipType* operator->() const { return at_->get(); }
        const_iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        Inner at_;
    };

    const CShipType* Find(const std::string& key) const;
    CShipType* Find(const std::string& key);
    // Stores a new design under a key that is not present yet.
    void Add(const std::string& key, std::unique_ptr<CShipType> type);
    // Takes out every design owned by the race of that name.
    CTakenShipTypes TakeRace(const std::string& race);
    // Takes out the design of that key, if there is one.
    CTakenShipTypes Take(const std::string& key);
    // Puts designs taken out back at their places, and leaves taken empty.
    void PutBack(CTakenShipTypes& taken);
    void Clear();

    std::size_t size() const { return types_.size(); }
    bool empty() const { return types_.empty(); }
    const_iterator begin() const { return const_iterator(types_.begin()); }
    const_iterator end() const { return const_iterator(types_.end()); }

private:
    template <class Taken> CTakenShipTypes TakeIf(Taken taken);
    void Reindex();

    std::vector<std::unique_ptr<CShipType>> types_; // in the order first added
    std::vector<std::string> keys_;                 // key of types_[i]
    std::unordered_map<std::string, std::size_t> index_;
};
