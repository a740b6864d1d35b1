#pragma once

// Registers the types that cross threads in queued signals, in this order.
void registerMetaTypes();
