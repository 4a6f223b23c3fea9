-- Invoiceable: not invoiced yet and with a value to invoice (a ticket of a
-- product sheet without calculation is worth 0 and "még nem számlázható").
-- The ticket table is J.
COALESCE(J.SZAMLAZ, 'n') <> 'y' AND COALESCE(J.AR, 0) <> 0
