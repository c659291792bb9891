// The one source of each layer's link check: the layer's library is linked whole beside it.
