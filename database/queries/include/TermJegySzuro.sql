-- The ticket filter of the ticket query, taken in word for word by its grid
-- views, its reports, the invoice summary and the invoicing count and
-- registration, so that an invoice covers exactly the tickets the screen
-- shows, and by the work program's ticket view and reports. The ticket table is J. A filter that is empty (or 0) selects
-- everything: customer, product and paint by key, the deadline as a lower
-- bound, the paid and invoiced flags by equality, the year and month of the
-- day the work was taken in (NYVDATUM). Ends in the common part.
    (COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR J.UGYFID = :UGYFID)
AND (COALESCE(CAST(:TERMID AS INTEGER), 0) = 0 OR J.TERMID = :TERMID)
AND (COALESCE(CAST(:ANYAGKID AS INTEGER), 0) = 0 OR J.ANYAGKID = :ANYAGKID)
AND (CAST(:FIZET AS VARCHAR(1)) IS NULL OR COALESCE(J.FIZET, 'n') = :FIZET)
AND (CAST(:SZAMLAZ AS VARCHAR(1)) IS NULL OR COALESCE(J.SZAMLAZ, 'n') = :SZAMLAZ)
@sqlite
AND (:HATARIDO IS NULL OR J.HATARIDO >= :HATARIDO)
AND (COALESCE(CAST(:AKTEV AS INTEGER), 0) = 0 OR CAST(SUBSTR(J.NYVDATUM, 1, 4) AS INTEGER) = CAST(:AKTEV AS INTEGER))
AND (COALESCE(CAST(:HONAP AS INTEGER), 0) = 0 OR CAST(SUBSTR(J.NYVDATUM, 6, 2) AS INTEGER) = CAST(:HONAP AS INTEGER))
@postgresql
AND (CAST(:HATARIDO AS DATE) IS NULL OR J.HATARIDO >= CAST(:HATARIDO AS DATE))
AND (COALESCE(CAST(:AKTEV AS INTEGER), 0) = 0 OR CAST(EXTRACT(YEAR FROM J.NYVDATUM) AS INTEGER) = CAST(:AKTEV AS INTEGER))
AND (COALESCE(CAST(:HONAP AS INTEGER), 0) = 0 OR CAST(EXTRACT(MONTH FROM J.NYVDATUM) AS INTEGER) = CAST(:HONAP AS INTEGER))
@both
