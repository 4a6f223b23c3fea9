-- Ticket J is one of the tickets KULCSOK names: the keys the invoicing
-- dialog printed, as one JSON array of numbers bound as a single text (a key
-- never becomes part of the SQL). Null names none. Ends in the common part.
@sqlite
J.TERMJEGYID IN (SELECT K.value FROM json_each(:KULCSOK) K)
@postgresql
J.TERMJEGYID IN (SELECT CAST(K.value AS INTEGER) FROM json_array_elements_text(CAST(:KULCSOK AS JSON)) K)
@both
