// Placeholder until the instruction-set tables land.
namespace {}
