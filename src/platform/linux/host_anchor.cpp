// Keeps the Linux backend library non-empty while its parts are built.
namespace orbidex { int LinuxHostAnchor() { return 0; } }
